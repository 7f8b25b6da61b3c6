#pragma once

// The arithmetic of the volume, balance and mute controls over the sound system's output line:
// volumes run from 0 to 65535 per channel, the balance slider from 1 to 1000 with 500 as its
// centre.

namespace MixerRules {

constexpr int kMaxVolume = 65535;
// Volumes our own controls write never go below this (the lowest audible step is left to mute).
constexpr int kVolumeFloor = 50;
constexpr int kBalanceCentre = 500;
constexpr double kVolumePerBalanceStep = 131.0; // about 65535 / 500

// Rounds to the nearest integer, halves to the even neighbour.
int Nearest(double x);

// What a reading of a stereo line puts into the controls.
struct StereoReading
{
    double left = 0; // the channel values the controls remember
    double right = 0;
    int volume = 0; // the volume slider: the louder channel
    int balance = 0; // the balance slider, 1 to 1000
};
// The remembered values are kept apart by at least one step (so the balance has a side) and a
// channel at 0 is remembered as 1 (so the proportional volume step can divide by it).
StereoReading ReadStereo(int left, int right);
// Left louder: the left half; right louder: the right half; equal: just left of the centre.
int BalancePosition(double left, double right);

struct LineWrite
{
    int left = 0;
    int right = 0;
    bool operator==(const LineWrite &) const = default;
};
// Either channel below the floor: both are lifted by the floor; otherwise both are rounded.
// Capped at 65535.
LineWrite Lifted(double left, double right);
// The volume slider moved to `value`: the louder remembered channel takes it and the other keeps
// its proportion. Below the floor both channels get the floor. Before any stereo reading (both
// remembered channels 0) both channels take the value.
LineWrite VolumeWrite(int value, double left, double right);
// The balance slider moved from `previous` to `position` with the volume slider at `volume`:
// towards one side only the other side's channel is lowered; crossing the centre puts the side
// moved towards at the centre level.
LineWrite BalanceWrite(int previous, int position, int volume, double left, double right,
                       double perStep = kVolumePerBalanceStep);

} // namespace MixerRules
