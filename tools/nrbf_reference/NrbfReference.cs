// Reference program for the achievement file: writes it with the .NET binary serializer and reads
// files back (ours included), printing one line per achievement. See check.sh.
//
//   mono Forecourt.exe write <folder>     writes the reference files
//   mono Forecourt.exe read <file>        prints what the serializer reads from a file
using System;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

namespace PebblewickGames.Game.Core
{
    [Serializable]
    public class SerializedAchievementManager
    {
        public SerializedAchievement[] Achievements;
    }

    [Serializable]
    public class SerializedAchievement
    {
        public string AchievementID;
        public bool UnlockedStatus;
        public double ProgressCurrent;
        public bool RewardClaimStatus;

        public SerializedAchievement(string id, bool unlocked, double progress, bool claimed)
        {
            AchievementID = id;
            UnlockedStatus = unlocked;
            ProgressCurrent = progress;
            RewardClaimStatus = claimed;
        }
    }

    // Not part of the game: a graph with every kind of member the format has to carry, so that the
    // general paths of our writer and reader are checked against the real serializer too.
    [Serializable]
    public class GraphProbe
    {
        public int I;
        public long L;
        public float F;
        public string S;
        public int[] Ints;
        public string[] Names;
        public GraphProbe Child;
    }

    public static class NrbfReference
    {
        // The same cases are built by tests/engine/io/nrbf_cases.h; keep the two in step.
        static SerializedAchievementManager Three()
        {
            return new SerializedAchievementManager {
                Achievements = new[] {
                    new SerializedAchievement("FirstSale", true, 1.0, false),
                    new SerializedAchievement("Collect1000", false, 250.5, false),
                    new SerializedAchievement("HireStaff", true, 3.0, true),
                }
            };
        }

        static SerializedAchievementManager Empty()
        {
            return new SerializedAchievementManager { Achievements = new SerializedAchievement[0] };
        }

        static SerializedAchievementManager UnicodeAndLong()
        {
            return new SerializedAchievementManager {
                Achievements = new[] {
                    new SerializedAchievement("Caf\u00e9_\u26fd", false, -0.125, false),
                    new SerializedAchievement(new string('x', 200), true, 1e300, true),
                }
            };
        }

        static GraphProbe Probe()
        {
            var child = new GraphProbe { I = 1, L = 2, F = -1.5f, S = null, Ints = new int[0], Names = null, Child = null };
            return new GraphProbe {
                I = -7, L = 1L << 40, F = 0.25f, S = "root", Ints = new[] { 1, 2, 3 },
                Names = new[] { "a", null, "b" }, Child = child
            };
        }

        static string DescribeProbe(GraphProbe p)
        {
            if (p == null) return "null";
            return string.Format(System.Globalization.CultureInfo.InvariantCulture,
                "({0} {1} {2} {3} [{4}] [{5}] {6})", p.I, p.L, p.F.ToString("R", System.Globalization.CultureInfo.InvariantCulture),
                p.S ?? "null", p.Ints == null ? "null" : string.Join(",", p.Ints),
                p.Names == null ? "null" : string.Join(",", Array.ConvertAll(p.Names, n => n ?? "null")),
                DescribeProbe(p.Child));
        }

        static void Write(string path, object graph)
        {
            using (var stream = File.Create(path)) new BinaryFormatter().Serialize(stream, graph);
        }

        static string Describe(SerializedAchievementManager m)
        {
            var sb = new StringBuilder();
            if (m.Achievements == null) return "Achievements: null\n";
            sb.AppendFormat("Achievements: {0}\n", m.Achievements.Length);
            foreach (var a in m.Achievements)
            {
                if (a == null) { sb.Append("null\n"); continue; }
                sb.AppendFormat("{0}|{1}|{2}|{3}\n", a.AchievementID, a.UnlockedStatus ? "true" : "false",
                                a.ProgressCurrent.ToString("R", System.Globalization.CultureInfo.InvariantCulture),
                                a.RewardClaimStatus ? "true" : "false");
            }
            return sb.ToString();
        }

        public static int Main(string[] args)
        {
            if (args.Length == 2 && args[0] == "write")
            {
                Directory.CreateDirectory(args[1]);
                Write(Path.Combine(args[1], "achievements_three.nrbf"), Three());
                Write(Path.Combine(args[1], "achievements_empty.nrbf"), Empty());
                Write(Path.Combine(args[1], "achievements_unicode_long.nrbf"), UnicodeAndLong());
                Write(Path.Combine(args[1], "graph_probe.nrbf"), Probe());
                return 0;
            }
            if (args.Length == 2 && args[0] == "read")
            {
                using (var stream = File.OpenRead(args[1]))
                {
                    var graph = new BinaryFormatter().Deserialize(stream);
                    var text = graph is GraphProbe ? DescribeProbe((GraphProbe)graph) + "\n"
                                                   : Describe((SerializedAchievementManager)graph);
                    var stdout = new StreamWriter(Console.OpenStandardOutput(), new UTF8Encoding(false));
                    stdout.Write(text);
                    stdout.Flush();
                }
                return 0;
            }
            Console.Error.WriteLine("usage: write <folder> | read <file>");
            return 2;
        }
    }
}
