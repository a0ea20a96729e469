#pragma once

namespace engine {
class Layer;
}

/// How game 1 reaches its tutorial overlays. The overlay is chosen by play type (and, for play
/// type 1, by whether the first level has bombs); game 1 adds what `createCarrotTeach` returns
/// as its child and moves itself up by 1000 until the overlay writes 1 to "G01_teach".
enum class CarrotTeachKind { None, Teach1, Teach2, Teach3, Teach4 };

/// The overlay a teaching stage gets: play type 1 Teach1 (no bombs in the first level) or
/// Teach2, play type 2 Teach3, play type 4 Teach4, any other play type None.
CarrotTeachKind carrotTeachFor(int playType, int firstLevelPoisonNum);

/// A new overlay of that kind, placed at (0, -1000) and started with the stage's picture set
/// (its `getResource`), not yet added anywhere; null for None or when this build holds no
/// overlay of that kind.
engine::Layer* createCarrotTeach(CarrotTeachKind kind, int pictureSet);
