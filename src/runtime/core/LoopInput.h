#pragma once
// How long a loop may sleep when it has nothing due before its next frame.

namespace rt {

class Loop;

/// A window that wakes the loop's io itself when input arrives lets the loop sleep until its next timer or
/// frame. Without one the loop wakes every few milliseconds to look for input.
void setInputWakesLoop(Loop& loop, bool wakes);

}  // namespace rt
