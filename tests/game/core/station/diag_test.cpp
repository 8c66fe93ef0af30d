/*
 * Advances a station site forty times and prints each car's state after every step; nothing is
 * asserted, so the output must be read.
 */
#include <fmt/format.h>
#include "game/core/station/station_site.h"
#include "engine/spline/spline_follower.h"
#include "engine/physics/collider.h"
using namespace StationSiteTesting;
TEST(Diag, Cars) {
    StationSite s;
    for (int t = 0; t < 40; ++t) {
        s.Seconds(1);
        std::string line;
        for (auto* c : StationSite::Cars()) {
            auto p = c->transform().position();
            auto* m = c->VehicleMover();
            // Zone names need at least 12 characters, since substr throws std::out_of_range past
            // the end.
            line += fmt::format(" [{} ({:.1f},{:.1f}) v{:.1f} h{} s{} a{}]", c->CurrentGasZone ? c->CurrentGasZone->gameObject().name().substr(12) : "-", p.x, p.z, m->CurrentVehicleSpeed(), m->Hits().size(), m->Stoppers().size(), (int)c->CurrentAction());
            for (auto* h : m->Hits()) line += "<" + h->gameObject().name() + ">";
        }
        // The step runs first, so t=0 shows the state after one Seconds call.
        printf("t=%d%s\n", t, line.c_str());
    }
}
