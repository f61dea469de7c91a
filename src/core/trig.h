// Sine, cosine and arctangent for the game's motion, the same to the last bit in
// every build.
//
// The C libraries round some results of sin, cos and atan differently (the
// desktop's and the browser edition's differ in the last bit now and then), and a
// single bit in a bullet's heading is enough for a replay to drift apart a few
// hundred frames later. These evaluate in quadruple precision and round once to
// double, which gives the correctly rounded value on every build; that is the value
// the desktop's library returns for all the arguments our recorded games use, so
// recordings keep their outcome.
#pragma once

namespace zk {

double Sin(double x);
double Cos(double x);
double Atan(double x);

}  // namespace zk
