// Motion, angle and random helpers shared by every behaviour.
#pragma once

#include <cstdint>

namespace zk {

struct Game;

inline constexpr double kPi = 3.14159265358979;  // the literal the conversions use

// The game's only random source for logic: deterministic, single precision.
float NextRandom(Game& g);
// The second, caller-seeded generator.
float ppRnd(int32_t& state);

double Atan2Rad(double x, double y);
inline double DegToRad(double v) { return v * kPi / 180.0; }
inline double RadToDeg(double v) { return v * 180.0 / kPi; }
void DirectionToward(double x1, double y1, double x2, double y2, double& outCos, double& outSin);
double Hypot(double a, double b);

int32_t AngleToPlayer(const Game& g, double px, double py);
int32_t AngleBetween(double px, double py, double tx, double ty);
int32_t PolarX(double x0, double angleDeg, double distance);
int32_t PolarY(double y0, double angleDeg, double distance);
void UnitVector(double x1, double y1, double x2, double y2, double& outX, double& outY);
// First index >= start that character self touches (strict box overlap), live,
// shootable and with Life >= 0; -1 when none.
int FindShotTarget(const Game& g, int self, int start);

}  // namespace zk
