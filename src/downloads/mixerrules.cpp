/*
 * Converts between a stereo line's channel volumes and the positions of the volume and balance
 * sliders, as plain functions without shared state. ReadStereo turns a reading into slider
 * positions and remembered channel values; VolumeWrite and BalanceWrite later turn those values
 * and a slider move into levels to write. Both work in doubles and leave the rounding, floor and
 * cap to Lifted.
 */
#include "mixerrules.h"

#include <algorithm>
#include <cmath>

namespace MixerRules {

int Nearest(double x)
{
    // The default floating-point rounding mode rounds halves to the even neighbour.
    return static_cast<int>(std::nearbyint(x));
}

int BalancePosition(double left, double right)
{
    // Left 40000 and right 10000 give 125 + 1 = 126; the other way round 501 / 40000 x 10000
    // rounds to 125, so 875.
    int b = 0;
    if (right < left)
        b = Nearest(500.0 / left * right) + 1;
    else
        b = 1000 - Nearest(501.0 / right * left);
    return std::clamp(b, 1, 1000);
}

StereoReading ReadStereo(int left, int right)
{
    StereoReading r;
    r.left = std::max(left, 0);
    r.right = std::max(right, 0);
    r.volume = static_cast<int>(std::max(r.left, r.right));
    if (r.left == 0)
        r.left = 1.0;
    if (r.right == 0)
        r.right = 1.0;
    // Equal channels at 65535 cannot be parted upwards, so they become 65533 and 65535; 30000 and
    // 30000 become 30000 and 30001.
    if (r.left == r.right) {
        r.right += 1;
        if (r.right > kMaxVolume) {
            r.right -= 1;
            r.left -= 2;
        }
    }
    r.balance = BalancePosition(r.left, r.right);
    return r;
}

LineWrite Lifted(double left, double right)
{
    if (left < kVolumeFloor || right < kVolumeFloor)
        return { std::min(Nearest(left) + kVolumeFloor, kMaxVolume),
                 std::min(Nearest(right) + kVolumeFloor, kMaxVolume) };
    return { std::min(Nearest(left), kMaxVolume), std::min(Nearest(right), kMaxVolume) };
}

LineWrite VolumeWrite(int value, double left, double right)
{
    if (value < kVolumeFloor)
        return { kVolumeFloor, kVolumeFloor };
    if (left <= 0 && right <= 0)
        return Lifted(value, value);
    // With 40000 and 20000 remembered, a value of 30000 writes 30000 and 15000.
    if (left >= right)
        return Lifted(value, right * (value / left));
    return Lifted(left * (value / right), value);
}

LineWrite BalanceWrite(int previous, int position, int volume, double left, double right, double perStep)
{
    const double f = volume / static_cast<double>(kMaxVolume);
    double l = 0;
    double r = 0;
    const bool wasRight = previous > kBalanceCentre;
    const bool isRight = position > kBalanceCentre;
    if (wasRight && isRight) {
        l = f * ((1001 - position) * perStep);
        r = right;
    } else if (!wasRight && !isRight) {
        l = left;
        r = f * (position * perStep);
    } else if (wasRight) {
        l = f * (kBalanceCentre * perStep);
        r = f * (position * perStep);
    } else {
        l = f * ((1001 - position) * perStep);
        r = f * (kBalanceCentre * perStep);
    }
    return Lifted(l, r);
}

} // namespace MixerRules
