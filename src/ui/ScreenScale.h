#pragma once

// The window lays itself out in twips and points at the screen's own dots per
// inch. On a desktop at 150 %, Qt would otherwise give it 96 dots per inch and
// scale each whole pixel by 1.5, rounding every place and size twice (1572
// twips: 105 pixels, then 158 where 157 is right); asked not to scale by a
// fraction, it gives the window 144 dots per inch and real pixels. A whole
// scale (200 %) is still Qt's, and exact. Call before the application is made.
void layOutAtTheScreensDpi();
