// The Mono side of the save-file interop test.
//   write-chunk FILE       the chunk that SaveInteropTest.cpp builds through the world, as a Save
//   write-creatures FILE   the creatures the C++ test saves (the third shares a cell and is dropped)
//   write-shaped FILE      the shaped blocks the C++ test stores (stairs, door, joined fences, a fire)
//   dump FILE              reads a Save and prints it in the canonical text form of the C++ test
using System;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

public static class SaveInterop {
    static void Write(string file, Save s) {
        using (var f = File.Create(file)) new BinaryFormatter().Serialize(f, s);
    }

    static T Coloured<T>(int sx, int sy) where T : Block, new() {
        var b = new T();
        typeof(T).GetField("startX").SetValue(b, sx);
        typeof(T).GetField("startY").SetValue(b, sy);
        return b;
    }

    // Must match kChunk in SaveInteropTest.cpp, in the order the game stores cells (x, y, z).
    static Save Chunk() {
        var s = new Save();
        s.blocks.Add(new WorldPos(0, 3, 0), new BlockAir());
        s.blocks.Add(new WorldPos(0, 5, 9), new BlockGrass());
        s.blocks.Add(new WorldPos(1, 0, 0), Coloured<BlockMetal>(6, 1));
        s.blocks.Add(new WorldPos(2, 69, 4), new BlockWater());
        s.blocks.Add(new WorldPos(3, 10, 3), Coloured<BlockBase>(6, 3));
        s.blocks.Add(new WorldPos(4, 4, 4), new BlockFairyFlower());
        s.blocks.Add(new WorldPos(5, 6, 7), new BlockAir());
        s.blocks.Add(new WorldPos(9, 1, 9), Coloured<BlockGem>(42, 0));
        s.blocks.Add(new WorldPos(9, 9, 9), new BlockLavaSmoke());
        return s;
    }

    // Must match kShaped in SaveInteropTest.cpp: a stairs, a door, two joined fences, and the cell
    // of a fire, which is stored as air.
    static Save Shaped() {
        var s = new Save();
        var stairs = new BlockStairs(); stairs.pos = new WorldPos(-9, 5, 21); stairs.yRot = 90;
        s.blocks.Add(new WorldPos(1, 5, 1), stairs);
        var door = new BlockDoor(); door.yRot = 270;
        s.blocks.Add(new WorldPos(2, 5, 2), door);
        var a = new BlockFence(); a.pos = new WorldPos(-7, 5, 23);
        var b = new BlockFence(); b.pos = new WorldPos(-7, 5, 24);
        a.targetFence = b;
        s.blocks.Add(new WorldPos(3, 5, 3), a);
        s.blocks.Add(new WorldPos(3, 5, 4), b);
        s.blocks.Add(new WorldPos(4, 5, 4), new BlockAir());
        return s;
    }

    static Save Creatures() {
        var s = new Save();
        var a = new Creature(); a.Type = Creature.CreatureType.PinkDragon; a.CreatureName = "小红龙";
        a.HasBeenMaxHappiness = true; a.worldPos = new WorldPos(1, 2, 3); a.happiness = 0.5f;
        s.creatures.Add(a.worldPos, a);
        var b = new Creature(); b.Type = Creature.CreatureType.YellowDragon; b.CreatureName = "Ruby";
        b.worldPos = new WorldPos(-4, 20, 7); b.happiness = 1.0f;
        s.creatures.Add(b.worldPos, b);
        return s;
    }

    static string F(float f) { return BitConverter.ToUInt32(BitConverter.GetBytes(f), 0).ToString("x8"); }
    static string P(WorldPos p) { return p.x + "," + p.y + "," + p.z; }
    static string S(string s) {
        var b = new StringBuilder("'");
        foreach (byte c in Encoding.UTF8.GetBytes(s ?? "")) b.Append(c.ToString("x2"));
        return b.Append("'").ToString();
    }

    static string Dump(Save s) {
        var sb = new StringBuilder();
        foreach (var kv in s.blocks) {
            var b = kv.Value;
            sb.Append("block ").Append(P(kv.Key)).Append(' ').Append(b.GetType().Name).Append(' ')
              .Append(b.changed ? 1 : 0).Append(b.isFire ? 1 : 0).Append(' ').Append(F(b.halfVoxSizeX)).Append(' ')
              .Append(F(b.halfVoxSizeY));
            var sx = b.GetType().GetField("startX");
            if (sx != null) sb.Append(' ').Append(sx.GetValue(b)).Append(' ').Append(b.GetType().GetField("startY").GetValue(b));
            if (b is BlockWater) sb.Append(' ').Append(F(((BlockWater)b).waterHeightMod));
            if (b is BlockStairs) {
                var st = (BlockStairs)b;
                sb.Append(' ').Append(P(st.pos)).Append(' ').Append(st.yRot).Append(' ').Append(F(st.thirdVoxSize));
            }
            if (b is BlockDoor) sb.Append(' ').Append(((BlockDoor)b).yRot);
            if (b is BlockFence) {
                var fe = (BlockFence)b;
                sb.Append(' ').Append(fe.targetFence == null ? "none" : P(fe.targetFence.pos)).Append(' ')
                  .Append(fe.previousFence == null ? "none" : P(fe.previousFence.pos)).Append(' ').Append(P(fe.pos))
                  .Append(' ').Append(F(fe.fencePanelHeight));
            }
            sb.Append('\n');
        }
        foreach (var kv in s.creatures) {
            var c = kv.Value;
            sb.Append("creature ").Append(P(kv.Key)).Append(' ').Append(c.Type).Append(' ').Append(S(c.CreatureName))
              .Append(' ').Append(c.HasBeenMaxHappiness ? 1 : 0).Append(' ').Append(P(c.worldPos)).Append(' ')
              .Append(F(c.happiness)).Append('\n');
        }
        return sb.ToString();
    }

    public static int Main(string[] args) {
        if (args.Length == 2 && args[0] == "write-chunk") { Write(args[1], Chunk()); return 0; }
        if (args.Length == 2 && args[0] == "write-creatures") { Write(args[1], Creatures()); return 0; }
        if (args.Length == 2 && args[0] == "write-shaped") { Write(args[1], Shaped()); return 0; }
        if (args.Length == 2 && args[0] == "dump") {
            using (var f = File.OpenRead(args[1])) Console.Out.Write(Dump((Save)new BinaryFormatter().Deserialize(f)));
            return 0;
        }
        Console.Error.WriteLine("usage: write-chunk FILE | write-creatures FILE | write-shaped FILE | dump FILE");
        return 2;
    }
}
