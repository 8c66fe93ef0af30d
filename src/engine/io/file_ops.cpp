/*
 * Checks names, then reads, replaces, deletes and sets aside files through POSIX calls and
 * std::filesystem. Failures come back as return values, with text in the optional error string
 * where a function takes one. KeepAside builds on WriteFileAtomically, so a kept copy appears
 * under its final name only once its bytes are written and synced; MoveAside renames the existing
 * file and never reads it.
 */
#include "engine/io/file_ops.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <system_error>

#include <fmt/format.h>

namespace Engine {

namespace fs = std::filesystem;

namespace {

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// Reads errno, so it has to be called right after the failed call, before any cleanup can change
// it.
std::string ErrnoText(const char* what, const fs::path& p) {
    return fmt::format("{} {}: {}", what, p.string(), std::strerror(errno));
}

// write may accept fewer bytes than asked: if 4 of 10 go out, the next round sends the remaining 6
// from offset 4. A signal that interrupts the call just repeats it.
bool WriteAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

// The first candidate has no counter; if "a.txt" is taken, "a-2.txt" is tried next, then
// "a-3.txt".
fs::path FreeName(const fs::path& folder, const std::string& base, std::string_view extension) {
    fs::path candidate = folder / (base + std::string(extension));
    for (int i = 2; fs::exists(candidate) && i < 10000; ++i) {
        candidate = folder / fmt::format("{}-{}{}", base, i, extension);
    }
    return candidate;
}

}  // namespace

bool IsSafeFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        if (c == '/' || c == '\\' || c == '\0') return false;
    }
    return true;
}

bool IsSafeRelativeFolder(std::string_view folder) {
    if (folder.empty()) return true;
    if (folder.front() == '/' || folder.front() == '\\') return false;
    size_t start = 0;
    // Checks one part at a time, so "a/../b" is refused while "a..b" passes. The bound is <=
    // because a trailing slash leaves start equal to the size: "Achievements/" ends with one empty
    // part, which is accepted.
    while (start <= folder.size()) {
        size_t end = folder.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = folder.size();
        const std::string_view part = folder.substr(start, end - start);
        if (part == "..") return false;
        if (part.find('\0') != std::string_view::npos) return false;
        start = end + 1;
    }
    return true;
}

bool WriteFileAtomically(const fs::path& file, std::string_view bytes, std::string* error) {
    // A bare file name has no parent path, and the folder must be named to be opened for the sync
    // below.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    // One fixed temporary name per file: a write cut short by a crash leaves at most this one file,
    // which the next write of the same file truncates and reuses.
    const fs::path temp = folder / fmt::format(".{}.tmp", file.filename().string());
    // The temporary file sits beside the target because rename replaces a file atomically only
    // within one file system.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        SetError(error, ErrnoText("cannot create", temp));
        return false;
    }
    // The sync comes before the rename; otherwise a power cut could leave the new name pointing at
    // content that never reached the disk.
    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
        SetError(error, ErrnoText("cannot write", temp));
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    // close can still report a failed write, so the old file is not replaced until it succeeds.
    if (::close(fd) != 0) {
        SetError(error, ErrnoText("cannot close", temp));
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        SetError(error, ErrnoText("cannot replace", file));
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself is only durable once the folder entry is on disk.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

std::optional<std::string> ReadWholeFile(const fs::path& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        SetError(error, ErrnoText("cannot open", file));
        return std::nullopt;
    }
    std::ostringstream buf;
    buf << in.rdbuf();
    // Only the input stream is tested: copying an empty file sets the fail bit on buf, yet it is a
    // valid read that returns an empty string.
    if (in.bad()) {
        SetError(error, ErrnoText("cannot read", file));
        return std::nullopt;
    }
    return std::move(buf).str();
}

bool DeleteDirectory(const fs::path& folder, std::string* error) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        SetError(error, fmt::format("{} is not a folder", folder.string()));
        return false;
    }
    // Read-only entries first get write permission back, as "clear the attributes" does elsewhere.
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        // Permission errors get their own code because ec steers the loop; one entry that can't be
        // changed must not stop the walk.
        std::error_code permEc;
        const auto type = it->symlink_status(permEc).type();
        // A folder is unlocked before the iterator advances, which is when it steps inside.
        // Symlinks are left out because changing permissions would follow them to a target that
        // may lie outside this folder.
        if (type == fs::file_type::directory) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, permEc);
        } else if (type != fs::file_type::symlink) {
            fs::permissions(it->path(), fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add,
                            permEc);
        }
    }
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ec);
    // Overwrites any error from the walk or the permission changes, so the result depends on the
    // removal alone.
    fs::remove_all(folder, ec);
    if (ec) {
        SetError(error, fmt::format("cannot delete {}: {}", folder.string(), ec.message()));
        return false;
    }
    return true;
}

fs::path KeepAside(const fs::path& folder, std::string_view stem, std::string_view extension,
                   std::string_view bytes) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    const fs::path target = FreeName(folder, fmt::format("{}-unreadable-{}", stem, UtcStamp()), extension);
    // A folder that could not be created shows up here as a failed write, which is why ec is not
    // checked above.
    if (!WriteFileAtomically(target, bytes)) return {};
    return target;
}

fs::path MoveAside(const fs::path& file) {
    // The whole file name, extension included, goes before the marker: "a.json" becomes
    // "a.json-unreadable-" plus the time.
    const fs::path target =
        FreeName(file.parent_path(), fmt::format("{}-unreadable-{}", file.filename().string(), UtcStamp()), "");
    std::error_code ec;
    fs::rename(file, target, ec);
    return ec ? fs::path() : target;
}

}  // namespace Engine
