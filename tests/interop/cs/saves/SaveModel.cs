// The game's save classes as the phone game declares them, for the save-file interop test. Built
// into its own assembly named Assembly-CSharp (the serialiser test's model uses the same names).
using System;
using System.Collections.Generic;

[Serializable] public struct WorldPos {
    public int x, y, z;
    public WorldPos(int x, int y, int z) { this.x = x; this.y = y; this.z = z; }
    public override bool Equals(object obj) {
        if (!(obj is WorldPos)) return false;
        var p = (WorldPos)obj;
        return p.x == x && p.y == y && p.z == z;
    }
    public override int GetHashCode() { unchecked { return (x * 1619) ^ (y * 31337) ^ (z * 6971); } }
}

[Serializable] public class Block {
    public bool changed = true;
    public bool isFire = false;
    public float halfVoxSizeX = 0.5f;
    public float halfVoxSizeY = 0.5f;
}
[Serializable] public class BlockAir : Block { }
[Serializable] public class BlockGrass : Block { }
[Serializable] public class BlockLavaSmoke : Block { }
[Serializable] public class BlockFairyFlower : Block { [NonSerialized] public object fairyParticles; }
[Serializable] public class BlockBase : Block { public int startX, startY; }
[Serializable] public class BlockMetal : Block { public int startX, startY; }
[Serializable] public class BlockGem : Block { public int startX, startY; }
[Serializable] public class BlockWater : Block { public float waterHeightMod = -0.2f; }
[Serializable] public class BlockLeaves : Block { }
[Serializable] public class BlockStairs : Block {
    public WorldPos pos;
    public int yRot;
    public float thirdVoxSize = 0.33333334f;
    [NonSerialized] public object qAngle;
}
[Serializable] public class BlockDoor : Block { public int yRot; [NonSerialized] public object doorObject; }
[Serializable] public class BlockFence : Block {
    public BlockFence targetFence;
    public BlockFence previousFence;
    public WorldPos pos;
    public float fencePanelHeight = 0.1f;
    [NonSerialized] public bool hasFence;
    [NonSerialized] public bool added;
    [NonSerialized] public BlockFence targetFence2;
    [NonSerialized] public object chunk;
    public BlockFence() { halfVoxSizeX = 0.1f; }  // a post is a thin column
}

[Serializable] public class Creature {
    public enum CreatureType {
        VivevDragon, AquaDragon, BananaDragon, BlueDragon, BlueOrangeDragon, DarkPurpleDragon, DarkRedDragon,
        GreenDragon, LightBlueDragon, LightPinkDragon, LimeDragon, OrangeDragon, PeachDragon, PinkDragon,
        PurpleDragon, RainbowDragon, RedDragon, RedBlackDragon, VioletDragon, WhiteDragon, YellowDragon
    }
    public CreatureType Type;
    public string CreatureName = "DRAGONNNY";
    public bool HasBeenMaxHappiness;
    public WorldPos worldPos;
    public float happiness;
    public const float happinessLostPerSecond = 0.01f;
    [field: NonSerialized] public event Action MaxHappiness;
    public void Raise() { if (MaxHappiness != null) MaxHappiness(); }
}

[Serializable] public class Save {
    public Dictionary<WorldPos, Block> blocks = new Dictionary<WorldPos, Block>();
    public Dictionary<WorldPos, Creature> creatures = new Dictionary<WorldPos, Creature>();
}
