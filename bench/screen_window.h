// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class TForm1;

namespace bench {

// The window benchmarks show the main window at a real screen's size and put
// a large picture in it, rather than growing the window to the picture: what
// a user meets, and what shows whether any step costs with the picture's
// size rather than with what is on show.
inline constexpr int kScreenWidth = 1920;
inline constexpr int kScreenHeight = 1080;
// The largest picture the program takes: 2^28 pixels.
inline constexpr int kLargestSide = 16384;

// Shows the window at the screen's size holding a white picture `side`
// pixels square, painted once.
void showWithPicture(TForm1& form, int side);

}  // namespace bench
