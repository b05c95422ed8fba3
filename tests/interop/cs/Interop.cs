// The Mono side of the interop test and the benchmark.
//   write DIR          writes each sample graph as DIR/NAME.bin with BinaryFormatter
//   dump FILE          reads a Save with BinaryFormatter and prints it in the canonical text form
//   bench COUNT ITERS  times BinaryFormatter on a chunk save of COUNT blocks
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

public static class Interop {
    static byte[] Serialize(object o) { var ms = new MemoryStream(); new BinaryFormatter().Serialize(ms, o); return ms.ToArray(); }

    public static int Main(string[] args) {
        if (args.Length == 2 && args[0] == "write") {
            File.WriteAllBytes(Path.Combine(args[1], "empty.bin"), Serialize(new Save()));
            File.WriteAllBytes(Path.Combine(args[1], "chunk.bin"), Serialize(Samples.ChunkSave(300)));
            File.WriteAllBytes(Path.Combine(args[1], "creatures.bin"), Serialize(Samples.CreatureSave()));
            File.WriteAllBytes(Path.Combine(args[1], "mixed.bin"), Serialize(Samples.MixedSave()));
            return 0;
        }
        if (args.Length == 2 && args[0] == "dump") {
            using (var f = File.OpenRead(args[1])) {
                var s = (Save)new BinaryFormatter().Deserialize(f);
                Console.Out.Write(new Dumper().Dump(s));
            }
            return 0;
        }
        if (args.Length == 3 && args[0] == "bench") {
            int count = int.Parse(args[1]), iters = int.Parse(args[2]);
            var save = Samples.ChunkSave(count);
            byte[] bytes = Serialize(save);
            var sw = Stopwatch.StartNew();
            for (int i = 0; i < iters; ++i) Serialize(save);
            double enc = sw.Elapsed.TotalSeconds / iters;
            sw.Restart();
            for (int i = 0; i < iters; ++i) new BinaryFormatter().Deserialize(new MemoryStream(bytes));
            double dec = sw.Elapsed.TotalSeconds / iters;
            Console.WriteLine("{0} {1} {2}", bytes.Length, enc.ToString("R"), dec.ToString("R"));
            return 0;
        }
        Console.Error.WriteLine("usage: write DIR | dump FILE | bench COUNT ITERS");
        return 2;
    }
}

// The canonical text form, mirrored by the C++ test: objects are labelled in the order first met.
class Dumper {
    readonly Dictionary<object, int> labels = new Dictionary<object, int>(new RefEq());
    readonly StringBuilder sb = new StringBuilder();

    class RefEq : IEqualityComparer<object> {
        public new bool Equals(object a, object b) { return ReferenceEquals(a, b); }
        public int GetHashCode(object o) { return System.Runtime.CompilerServices.RuntimeHelpers.GetHashCode(o); }
    }

    static string F(float f) { return BitConverter.ToUInt32(BitConverter.GetBytes(f), 0).ToString("x8"); }
    static string P(WorldPos p) { return p.x + "," + p.y + "," + p.z; }
    static string S(string s) {
        if (s == null) return "null";
        var b = new StringBuilder();
        foreach (byte c in Encoding.UTF8.GetBytes(s)) b.Append(c.ToString("x2"));
        return "'" + b + "'";
    }

    public string Dump(Save s) {
        foreach (var kv in s.blocks) { sb.Append("block ").Append(P(kv.Key)).Append(' '); Obj(kv.Value); sb.Append('\n'); }
        foreach (var kv in s.creatures) {
            var c = kv.Value;
            sb.Append("creature ").Append(P(kv.Key)).Append(' ');
            if (c == null) { sb.Append("null\n"); continue; }
            sb.Append((int)c.Type).Append(' ').Append(S(c.CreatureName == "" ? "" : c.CreatureName)).Append(' ')
              .Append(c.HasBeenMaxHappiness ? 1 : 0).Append(' ').Append(P(c.worldPos)).Append(' ').Append(F(c.happiness)).Append('\n');
        }
        return sb.ToString();
    }

    void Obj(Block b) {
        if (b == null) { sb.Append("null"); return; }
        int label;
        if (labels.TryGetValue(b, out label)) { sb.Append('#').Append(label); return; }
        label = labels.Count + 1;
        labels.Add(b, label);
        sb.Append('#').Append(label).Append(' ').Append(b.GetType().Name).Append('(')
          .Append(b.changed ? 1 : 0).Append(b.isFire ? 1 : 0).Append(' ').Append(F(b.halfVoxSizeX)).Append(' ').Append(F(b.halfVoxSizeY));
        if (b is BlockBase) { var x = (BlockBase)b; sb.Append(' ').Append(x.startX).Append(' ').Append(x.startY); }
        if (b is BlockFence) {
            var x = (BlockFence)b;
            sb.Append(' ').Append(P(x.pos)).Append(' ').Append(F(x.fencePanelHeight)).Append(" t=");
            Obj(x.targetFence); sb.Append(" p="); Obj(x.previousFence);
        }
        if (b is BlockFire) { var x = (BlockFire)b; sb.Append(' ').Append(x.yRot).Append(" o="); Obj(x.overrideBlock); }
        sb.Append(')');
    }
}
