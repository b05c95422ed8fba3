// The C# twin of tests/engine/nrbf/SampleModel.h: the same classes, compiled into an assembly
// named Assembly-CSharp so that the platform serializer records the same library name.
using System;
using System.Collections.Generic;

[Serializable] public struct WorldPos {
    public int x, y, z;
    public WorldPos(int x, int y, int z) { this.x = x; this.y = y; this.z = z; }
}

[Serializable] public class Block { public bool changed; public bool isFire; public float halfVoxSizeX; public float halfVoxSizeY; }
[Serializable] public class BlockAir : Block { }
[Serializable] public class BlockGrass : Block { }
[Serializable] public class BlockBase : Block { public int startX, startY; }
[Serializable] public class BlockFence : Block {
    public BlockFence targetFence, previousFence; public WorldPos pos; public float fencePanelHeight;
    [NonSerialized] public bool hasFence;
}
[Serializable] public class BlockFire : Block { public Block overrideBlock; public int yRot; [NonSerialized] public int destroyCount; }

[Serializable] public class Creature {
    public enum CreatureType { Red, Green, Blue }
    public CreatureType Type; public string CreatureName; public bool HasBeenMaxHappiness; public WorldPos worldPos; public float happiness;
}

[Serializable] public class Save {
    public Dictionary<WorldPos, Block> blocks = new Dictionary<WorldPos, Block>();
    public Dictionary<WorldPos, Creature> creatures = new Dictionary<WorldPos, Creature>();
}

public static class Samples {
    public static T Make<T>(bool changed) where T : Block, new() {
        var b = new T(); b.changed = changed; b.halfVoxSizeX = 0.5f; b.halfVoxSizeY = 0.5f; return b;
    }

    // Must build exactly what MakeChunkSave in SampleModel.h builds.
    public static Save ChunkSave(int count) {
        var s = new Save();
        BlockFence previous = null;
        Block last = null;
        for (int i = 0; i < count; ++i) {
            var p = new WorldPos(i % 10, (i / 100) % 70, (i / 10) % 10);
            Block b;
            switch (i % 6) {
                case 0: b = Make<BlockGrass>(true); break;
                case 1: { var bb = Make<BlockBase>(true); bb.startX = i; bb.startY = -i; b = bb; break; }
                case 2: {
                    var f = Make<BlockFence>(true); f.pos = p; f.fencePanelHeight = 0.25f;
                    if (previous != null && i % 4 != 0) { f.previousFence = previous; previous.targetFence = f; }
                    previous = f; b = f; break;
                }
                case 3: {
                    var fire = Make<BlockFire>(true); fire.isFire = true; fire.yRot = 90 * (i % 4) - 90;
                    if (i % 12 == 3) fire.overrideBlock = last; else fire.overrideBlock = Make<BlockGrass>(true);
                    b = fire; break;
                }
                case 4: b = Make<BlockAir>(true); break;
                default: b = Make<BlockGrass>(false); break;
            }
            s.blocks.Add(p, b);
            last = b;
        }
        return s;
    }

    public static Save CreatureSave() {
        var s = new Save();
        string[] names = { "小红龙", "Ruby", "Ruby", "", "Ember \"the\" Bold" };
        for (int i = 0; i < names.Length; ++i) {
            var c = new Creature();
            c.Type = (Creature.CreatureType)(i % 3);
            c.CreatureName = names[i];
            c.HasBeenMaxHappiness = i % 2 == 1;
            c.worldPos = new WorldPos(-i * 7, 20 + i, i * 3 - 5);
            c.happiness = i == 3 ? float.NaN : (i == 4 ? -0.0f : i * 0.125f - 0.25f);
            s.creatures.Add(c.worldPos, c);
        }
        return s;
    }

    public static Save MixedSave() {
        var s = ChunkSave(8);
        var c = new Creature(); c.Type = Creature.CreatureType.Green; c.CreatureName = "Ruby"; c.worldPos = new WorldPos(1, 2, 3);
        s.creatures.Add(c.worldPos, c);
        var d = new Creature(); d.CreatureName = "Ruby"; d.worldPos = new WorldPos(4, 5, 6);
        s.creatures.Add(d.worldPos, d);
        return s;
    }
}
