#!/usr/bin/env python3
"""The accessor-name check finds the pairs that break the rule and nothing else."""
import pathlib
import sys
import unittest

sys.dont_write_bytecode = True  # keep the tools folder free of caches
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools"))
import check_accessor_names as check  # noqa: E402


def problems(header_text):
    found = []
    for cls, members in check.class_members(header_text):
        found.extend(check.problems(cls, members))
    return found


class AccessorNames(unittest.TestCase):
    def test_pairs_that_break_the_rule_are_named(self):
        cases = [
            # (header text, the problems expected)
            ("class A { public: int GetSize() const; void SetSize(int s); };",
             ["A::GetSize() beside SetSize(value): name it size()"]),
            ("class A { public: float Length() const { return _l; } void SetLength(float l); float _l; };",
             ["A::Length() beside SetLength(value): name it length()"]),
            ("struct W { glm::vec3 Velocity(const Agent& a) const; void SetVelocity(Agent& a, const glm::vec3& v); };",
             ["W::Velocity(key) beside SetVelocity(key, value): name it GetVelocity(key)"]),
            ("class M { public: float weight(std::string_view n) const; void SetWeight(std::string_view n, float w); };",
             ["M::weight(key) beside SetWeight(key, value): name it GetWeight(key)"]),
        ]
        for text, expected in cases:
            with self.subTest(text=text):
                self.assertEqual(problems(text), expected)

    def test_pairs_that_follow_the_rule_pass(self):
        cases = [
            "class A { public: int size() const { return _s; } void SetSize(int s) { _s = s; } int _s; };",
            "class A { public: bool isStopped() const; void SetIsStopped(bool s); };",
            "class M { public: float GetFloat(std::string_view n, float fallback = 0) const;"
            " void SetFloat(std::string_view n, float v); };",
            # A reader with arguments is not the property's reader, nor is a call inside a body.
            "class L { public: void SetPosition(int i, const glm::vec3& p); glm::vec3 GetPosition(int i) const;"
            " void SetPositions(std::vector<glm::vec3> p) { SetPosition(0, Position()); } };",
            # Commands named Set... with no value, setters of several values, and comments.
            "class T { public: void SetAsLastSibling(); void SetClipPlanes(float n, float f);"
            " // int GetColor() const;\n void SetColor(int c); int color() const; };",
            # Names are compared within one class only.
            "class D { public: void SetLoopGain(int h, float g); };"
            " class A { public: float LoopGain(int id) const; };",
        ]
        for text in cases:
            with self.subTest(text=text):
                self.assertEqual(problems(text), [])

    def test_nested_classes_and_enums_keep_their_own_members(self):
        text = """
        namespace N {
        class Outer {
        public:
            enum class Mode { A, B };
            struct Inner { int GetDepth() const; void SetDepth(int d); };
            int depth() const;
            void SetMode(Mode m) { _mode = m; if (true) { _mode = Mode::A; } }
            Mode Mode() const;
        };
        }
        """
        self.assertEqual(problems(text), [
            "Inner::GetDepth() beside SetDepth(value): name it depth()",
            "Outer::Mode() beside SetMode(value): name it mode()",
        ])


if __name__ == "__main__":
    unittest.main()
