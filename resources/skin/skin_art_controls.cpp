// Buttons, switches, lamps, glyphs and faders.
#include <algorithm>
#include <cmath>

#include "skin/curve_colours.h"
#include "skin_art.h"

namespace veltra::skin {

// Declared outside the unnamed namespace on purpose: inside it, this would name a different
// function with internal linkage.
void DrawBackground(cairo_t* cr, const Family& family, int dpiClass, Size size);

namespace {

using namespace art;

// The corner radius is 18% of the shorter side but at least 2 pixels: a 42 by 16 button gets 2.88,
// while anything under about 11 pixels gets 2.
double Radius(Size s) {
  return std::max(2.0, std::min(s.Width, s.Height) * 0.18);
}

void Button(cairo_t* cr, Size s, bool pressed) {
  Face(cr, 0, 0, s.Width, s.Height, Radius(s), kFaceTop, kFaceBottom, pressed);
}

void ChannelButton(cairo_t* cr, Size s, bool selected) {
  if (selected) {
    Face(cr, 0, 0, s.Width, s.Height, Radius(s), Mix(kAccent, Rgb{1, 1, 1}, 0.12),
         Mix(kAccent, kOutline, 0.45), false);
    // The selection bar runs between the rounded corners. On a button 24 high it covers 21.5 to
    // 23, which leaves the bottom pixel to the outline.
    cairo_rectangle(cr, Radius(s), s.Height - 2.5, s.Width - 2 * Radius(s), 1.5);
    cairo_set_source_rgba(cr, 0.6, 0.85, 1.0, 0.9);
    cairo_fill(cr);
  } else {
    Button(cr, s, false);
  }
}

void WindowButton(cairo_t* cr, Size s, bool pressed, bool close) {
  Rgb top = close && pressed ? kAlert : kFaceTop;
  Rgb bottom = close && pressed ? Mix(kAlert, kOutline, 0.5) : kFaceBottom;
  // A pressed close button is drawn as a raised face in the alert colours, because Face's pressed
  // look would swap and mix them. The press still shows in the colour and in the glyph, which
  // moves down by one pixel.
  Face(cr, 0, 0, s.Width, s.Height, Radius(s), top, bottom, pressed && !close);
  const double g = s.Height * 0.32, cx = s.Width / 2.0, cy = s.Height / 2.0 + (pressed ? 1 : 0);
  Set(cr, pressed && close ? Rgb{1, 1, 1} : kGlyph);
  cairo_set_line_width(cr, std::max(1.5, s.Height / 14.0));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  if (close) {
    // Dividing by 1.4, close to the square root of 2, makes each arm of the cross about as long as
    // half the minimise bar. At height 22, g is 7.04 and an arm is about 7.1 long.
    cairo_move_to(cr, cx - g / 1.4, cy - g / 1.4);
    cairo_line_to(cr, cx + g / 1.4, cy + g / 1.4);
    cairo_move_to(cr, cx + g / 1.4, cy - g / 1.4);
    cairo_line_to(cr, cx - g / 1.4, cy + g / 1.4);
  } else {
    cairo_move_to(cr, cx - g, cy + g / 2);
    cairo_line_to(cr, cx + g, cy + g / 2);
  }
  cairo_stroke(cr);
}

// The on state is drawn completely in the first branch and returns. Every other state gets a bare
// well, and kUnavailable adds a cross on top of it.
void RouteCell(cairo_t* cr, Size s, int state) {
  const double r = std::max(1.5, s.Width * 0.15);
  if (state == kOn) {
    Face(cr, 0, 0, s.Width, s.Height, r, Mix(kLit, Rgb{1, 1, 1}, 0.25), Mix(kLit, kOutline, 0.35), false);
    cairo_pattern_t* g = cairo_pattern_create_radial(s.Width / 2.0, s.Height / 2.0, 0, s.Width / 2.0,
                                                     s.Height / 2.0, s.Width / 2.0);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.35);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    // The disc ends one pixel before the glow has faded out, so that it stays within the cell's
    // outline: in a cell 12 wide the gradient reaches 6 and the disc 5.
    cairo_arc(cr, s.Width / 2.0, s.Height / 2.0, s.Width / 2.0 - 1, 0, 2 * M_PI);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    return;
  }
  Well(cr, 0, 0, s.Width, s.Height, r);
  if (state == kUnavailable) {
    Set(cr, kAlert, 0.8);
    cairo_set_line_width(cr, std::max(1.0, s.Width / 10.0));
    cairo_move_to(cr, s.Width * 0.28, s.Height * 0.28);
    cairo_line_to(cr, s.Width * 0.72, s.Height * 0.72);
    cairo_move_to(cr, s.Width * 0.72, s.Height * 0.28);
    cairo_line_to(cr, s.Width * 0.28, s.Height * 0.72);
    cairo_stroke(cr);
  }
}

void BandButton(cairo_t* cr, Size s, bool active) {
  // Replaces the window colour that PictureGround has already painted, so that the area around the
  // lamp matches the panel.
  cairo_set_source_rgb(cr, kPanel.R, kPanel.G, kPanel.B);
  cairo_paint(cr);
  // The margin of 1.2 leaves room for the lamp's outline: at width 10 the radius is 3.8 and the
  // stroke ends at 4.3 of the 5 available. The glow of an active lamp is wider, 6.08, and is cut
  // by the picture's edge.
  Lamp(cr, s.Width / 2.0, s.Height / 2.0, s.Width / 2.0 - 1.2, active ? kAmber : kGlyph, active);
}

// A loudspeaker, crossed out when muted, with waves when sounding.
void Mute(cairo_t* cr, Size s, bool muted) {
  Face(cr, 0, 0, s.Width, s.Height, Radius(s), muted ? Mix(kAlert, kOutline, 0.25) : kFaceTop,
       muted ? Mix(kAlert, kOutline, 0.6) : kFaceBottom, muted);
  // All coordinates scale with h. The loudspeaker's centre is moved left by 0.35 h to leave room
  // on its right for the cross, which ends at cx + 0.95 h, or the waves, which end at cx + 0.85 h.
  const double h = s.Height * 0.56, cx = s.Width / 2.0 - h * 0.35, cy = s.Height / 2.0;
  Set(cr, muted ? Rgb{1, 0.92, 0.92} : kGlyph);
  cairo_move_to(cr, cx - h * 0.45, cy - h * 0.2);
  cairo_line_to(cr, cx - h * 0.15, cy - h * 0.2);
  cairo_line_to(cr, cx + h * 0.2, cy - h * 0.5);
  cairo_line_to(cr, cx + h * 0.2, cy + h * 0.5);
  cairo_line_to(cr, cx - h * 0.15, cy + h * 0.2);
  cairo_line_to(cr, cx - h * 0.45, cy + h * 0.2);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_set_line_width(cr, std::max(1.2, s.Height / 14.0));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  const double x = cx + h * 0.45;
  if (muted) {
    cairo_move_to(cr, x, cy - h * 0.25);
    cairo_line_to(cr, x + h * 0.5, cy + h * 0.25);
    cairo_move_to(cr, x + h * 0.5, cy - h * 0.25);
    cairo_line_to(cr, x, cy + h * 0.25);
    cairo_stroke(cr);
  } else {
    for (double r : {h * 0.35, h * 0.65}) {
      // Starts each wave on its own; otherwise cairo_arc would join the second to the end of the
      // first. Both are then drawn by the one stroke after the loop.
      cairo_new_sub_path(cr);
      cairo_arc(cr, cx + h * 0.2, cy, r, -0.7, 0.7);
    }
    Set(cr, kLit);
    cairo_stroke(cr);
  }
}

void Bridge(cairo_t* cr, Size s, int state) {
  if (state == kDisabled) {
    Well(cr, 0, 0, s.Width, s.Height, Radius(s));
  } else {
    Face(cr, 0, 0, s.Width, s.Height, Radius(s), state == kOn ? Mix(kAccent, Rgb{1, 1, 1}, 0.1) : kFaceTop,
         state == kOn ? Mix(kAccent, kOutline, 0.4) : kFaceBottom, false);
  }
  // Two chain links.
  Set(cr, state == kDisabled ? Mix(kGlyph, kWell, 0.6) : state == kOn ? Rgb{1, 1, 1} : kGlyph);
  cairo_set_line_width(cr, std::max(1.2, s.Width / 12.0));
  // The links span 0.16 to 0.50 and 0.50 to 0.84 of the width, so they touch in the middle and
  // leave equal margins. A radius of h / 2 rounds their ends fully.
  const double w = s.Width * 0.34, h = s.Height * 0.24;
  RoundRect(cr, s.Width * 0.16, s.Height / 2.0 - h / 2, w, h, h / 2);
  RoundRect(cr, s.Width * 0.5, s.Height / 2.0 - h / 2, w, h, h / 2);
  cairo_stroke(cr);
}

// The colour output's curve is drawn in.
Rgb CurveColourOf(int output) {
  // The output counts from zero and is used as an index without a check. DrawPicture passes State
  // - kHue, which the family table keeps within 0 to 11.
  const CurveColour c = kCurveColours[static_cast<std::size_t>(output)];
  return FromBytes(c.R, c.G, c.B);
}

// Lit, a flat face in the colour of the output's curve, so that the toggle names the curve it
// brings up; unlit, a bare well: its caption ("CH10" too) takes the whole width.
void Pill(cairo_t* cr, Size s, Rgb colour, bool lit) {
  const double r = s.Height / 2.0;
  if (lit) {
    // Passing the same colour for top and bottom makes Face's gradient uniform.
    Face(cr, 0, 0, s.Width, s.Height, r, colour, colour, false);
  } else {
    Well(cr, 0, 0, s.Width, s.Height, r);
  }
}

void Link(cairo_t* cr, Size s, int state) {
  // States below kHue mean no group and give a plain button. From kHue up, the distance from kHue
  // is the group's place on the colour wheel, so kHue + 2 takes Hue(2), at 65 degrees.
  if (state < kHue) {
    Button(cr, s, false);
    return;
  }
  Rgb hue = Hue(state - kHue);
  Face(cr, 0, 0, s.Width, s.Height, Radius(s), Mix(hue, kOutline, 0.1), Mix(hue, kOutline, 0.55), false);
}

void Usb(cairo_t* cr, Size s, int state) {
  cairo_set_source_rgb(cr, kWindow.R, kWindow.G, kWindow.B);
  cairo_paint(cr);
  // Any state other than kOn and kOff gets a faded glyph colour, halfway to the window colour.
  Rgb c = state == kOn ? kLit : state == kOff ? kAlert : Mix(kGlyph, kWindow, 0.5);
  // The USB trident.
  const double cx = s.Width * 0.42, top = s.Height * 0.14, bottom = s.Height * 0.86, u = s.Height / 10.0;
  Set(cr, c);
  cairo_set_line_width(cr, std::max(1.5, u * 0.9));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, cx, top + u);
  cairo_line_to(cr, cx, bottom - u);
  // The left branch leaves the stem 3.2 u above the bottom and the right one 4.2 u above it. Both
  // go 2.2 u sideways while rising 1.8 u, so their slopes match.
  cairo_move_to(cr, cx, bottom - 3.2 * u);
  cairo_line_to(cr, cx - 2.2 * u, bottom - 5 * u);
  cairo_line_to(cr, cx - 2.2 * u, top + 3.2 * u);
  cairo_move_to(cr, cx, bottom - 4.2 * u);
  cairo_line_to(cr, cx + 2.2 * u, bottom - 6 * u);
  cairo_line_to(cr, cx + 2.2 * u, top + 2.6 * u);
  cairo_stroke(cr);
  // The arrowhead, base disc, left disc and right square cover the ends of the strokes. Each is
  // filled separately, which empties the path, so the next arc starts without a joining line.
  cairo_move_to(cr, cx, top);
  cairo_line_to(cr, cx - 1.3 * u, top + 1.8 * u);
  cairo_line_to(cr, cx + 1.3 * u, top + 1.8 * u);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_arc(cr, cx, bottom - u * 0.6, u * 1.1, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_arc(cr, cx - 2.2 * u, top + 2.6 * u, u * 0.9, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_rectangle(cr, cx + 1.4 * u, top + 1.2 * u, 1.6 * u, 1.6 * u);
  cairo_fill(cr);
  Lamp(cr, s.Width * 0.8, s.Height * 0.5, std::max(2.0, s.Height * 0.12), c, state == kOn);
}

// An EQ slider's channel: a slot with a 0 dB mark and scale ticks.
void EqChannel(cairo_t* cr, Size s) {
  cairo_set_source_rgb(cr, kPanel.R, kPanel.G, kPanel.B);
  cairo_paint(cr);
  const double cx = s.Width / 2.0, slot = std::max(3.0, s.Width * 0.12);
  for (int i = 0; i <= 10; ++i) {
    // Eleven ticks share the height between margins of 6. At height 90 they are 7.8 apart, and the
    // longer sixth one falls on 45.5, the middle. Rounding and adding 0.5 puts each line on a
    // pixel centre.
    const double y = std::round(6 + (s.Height - 12) * i / 10.0) + 0.5;
    const double len = i == 5 ? s.Width * 0.36 : s.Width * 0.2;
    cairo_move_to(cr, cx - len - slot, y);
    cairo_line_to(cr, cx - slot - 1, y);
    cairo_move_to(cr, cx + slot + 1, y);
    cairo_line_to(cr, cx + slot + len, y);
  }
  cairo_set_line_width(cr, 1);
  Set(cr, kPanelEdge);
  cairo_stroke(cr);
  // Drawn after the ticks, and 2 pixels wider than the slot so that the outline does not narrow
  // it.
  Well(cr, cx - slot / 2 - 1, 4, slot + 2, s.Height - 8, slot / 2);
}

// A vertical fader's channel: a slot, dark before the thumb, lit after it; on a panel
// or on a control band.
void Fader(cairo_t* cr, Size s, bool lit, bool onBand) {
  const Rgb ground = onBand ? kBand : kPanel;
  cairo_set_source_rgb(cr, ground.R, ground.G, ground.B);
  cairo_paint(cr);
  const double cx = s.Width / 2.0, slot = std::max(4.0, s.Width * 0.14);
  for (int i = 0; i <= 12; ++i) {
    // Thirteen ticks, on the right side only, with every third one longer, counting from the
    // first.
    const double y = std::round(8 + (s.Height - 16) * i / 12.0) + 0.5;
    const double len = i % 3 == 0 ? s.Width * 0.22 : s.Width * 0.12;
    cairo_move_to(cr, cx + slot, y);
    cairo_line_to(cr, cx + slot + len, y);
  }
  cairo_set_line_width(cr, 1);
  Set(cr, kPanelEdge);
  cairo_stroke(cr);
  Well(cr, cx - slot / 2 - 1, 3, slot + 2, s.Height - 6, slot / 2);
  if (lit) {
    // The gradient spans the whole picture, not the part in view, so its colours stay in place
    // wherever the thumb divides the lit picture from the dark one.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, s.Height);
    cairo_pattern_add_color_stop_rgb(g, 0, kLit.R, kLit.G, kLit.B);
    cairo_pattern_add_color_stop_rgb(g, 1, kAccent.R, kAccent.G, kAccent.B);
    // Inset by 1.5 pixels from the well on every side, so that the well's outline stays visible
    // around the light. Both fader pictures share all the other coordinates and so line up at the
    // thumb.
    RoundRect(cr, cx - slot / 2 + 0.5, 4.5, slot - 1, s.Height - 9, slot / 2);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }
}

// Fader turned on its side and without ticks: the gradient runs left to right, and the lit bar
// keeps the same inset of 1.5 pixels within the well.
void MixChannel(cairo_t* cr, Size s, bool lit) {
  cairo_set_source_rgb(cr, kWindow.R, kWindow.G, kWindow.B);
  cairo_paint(cr);
  const double cy = s.Height / 2.0, slot = std::max(4.0, s.Height * 0.22);
  Well(cr, 2, cy - slot / 2 - 1, s.Width - 4, slot + 2, slot / 2);
  if (lit) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, s.Width, 0);
    cairo_pattern_add_color_stop_rgb(g, 0, kLit.R, kLit.G, kLit.B);
    cairo_pattern_add_color_stop_rgb(g, 1, kAccent.R, kAccent.G, kAccent.B);
    RoundRect(cr, 3.5, cy - slot / 2 + 0.5, s.Width - 7, slot - 1, slot / 2);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }
}

// A fader cap: a metal-grey block with grip lines and a centre mark.
void Cap(cairo_t* cr, Size s, bool vertical) {
  Face(cr, 0, 0, s.Width, s.Height, std::max(1.5, std::min(s.Width, s.Height) * 0.15),
       FromBytes(176, 176, 184), FromBytes(98, 98, 106), false);
  cairo_set_line_width(cr, 1);
  if (vertical) {
    for (double y : {s.Height * 0.3, s.Height * 0.7}) {
      cairo_move_to(cr, 3, std::round(y) + 0.5);
      cairo_line_to(cr, s.Width - 3, std::round(y) + 0.5);
    }
    cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
    // The grip lines must be stroked before the centre mark is added: a stroke draws the whole
    // path in one colour and then empties it.
    cairo_stroke(cr);
    cairo_move_to(cr, 2, std::floor(s.Height / 2.0) + 0.5);
    cairo_line_to(cr, s.Width - 2, std::floor(s.Height / 2.0) + 0.5);
  } else {
    cairo_move_to(cr, std::floor(s.Width / 2.0) + 0.5, 2);
    cairo_line_to(cr, std::floor(s.Width / 2.0) + 0.5, s.Height - 2);
  }
  // Both directions end here with just the centre mark in the path.
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_stroke(cr);
}

void DropArrow(cairo_t* cr, Size s) {
  // Clearing makes the pixels outside the rounded corners transparent. The operator must go back
  // to OVER before Face, which would otherwise erase instead of paint.
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  Face(cr, 0, 0, s.Width, s.Height, 2, FromBytes(72, 72, 80), FromBytes(52, 52, 58), false);
  const double w = s.Width * 0.36, cx = s.Width / 2.0, cy = s.Height / 2.0;
  // The arrow is an open line twice as wide as it is high: at 22 by 16 it is 7.92 wide and 3.96
  // high.
  cairo_move_to(cr, cx - w / 2, cy - w / 4);
  cairo_line_to(cr, cx, cy + w / 4);
  cairo_line_to(cr, cx + w / 2, cy - w / 4);
  cairo_set_line_width(cr, 1.8);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  Set(cr, FromBytes(220, 220, 226));
  cairo_stroke(cr);
}

}  // namespace

// Paints the ground and then hands over to the routine for the family's look. The DPI class c
// matters only to backgrounds and logos; the other looks scale from s alone. The switch has no
// default, so a compiler that checks enum switches can report a look without a case, which would
// show only its ground.
void DrawPicture(cairo_t* cr, const Family& f, int c, Size s) {
  PictureGround(cr, f);
  switch (f.Look) {
    case Look::kMainBackground:
    case Look::kDialogBackground:
    case Look::kStartBackground:
    case Look::kMixBackground:
      return DrawBackground(cr, f, c, s);
    case Look::kPushButton:
    case Look::kPhase:
      return Button(cr, s, f.State == kDown);
    case Look::kChannelButton:
      return ChannelButton(cr, s, f.State == kSelected);
    case Look::kCloseButton:
      return WindowButton(cr, s, f.State == kDown, true);
    case Look::kMinimiseButton:
      return WindowButton(cr, s, f.State == kDown, false);
    case Look::kRouteCell:
      return RouteCell(cr, s, f.State);
    case Look::kBandButton:
      return BandButton(cr, s, f.State == kOn);
    case Look::kMute:
      return Mute(cr, s, f.State == kOn);
    case Look::kBridge:
      return Bridge(cr, s, f.State);
    case Look::kOverlay:
      // The test before the call keeps CurveColourOf from getting a negative index for the unlit
      // overlay.
      return Pill(cr, s, f.State >= kHue ? CurveColourOf(f.State - kHue) : kGlyph, f.State >= kHue);
    case Look::kLink:
      return Link(cr, s, f.State);
    case Look::kUsb:
      return Usb(cr, s, f.State);
    case Look::kLogo:
    case Look::kStartLogo:
      return DrawLogo(cr, f, c);
    case Look::kEqChannel:
      return EqChannel(cr, s);
    case Look::kFaderStart:
    case Look::kFaderEnd:
      // The look chooses dark or lit; for faders, State only says which ground they stand on.
      return Fader(cr, s, f.Look == Look::kFaderEnd, f.State == kOnBand);
    case Look::kMixStart:
    case Look::kMixEnd:
      return MixChannel(cr, s, f.Look == Look::kMixEnd);
    case Look::kEqThumb:
    case Look::kFaderThumb:
      return Cap(cr, s, true);
    case Look::kMixThumb:
      return Cap(cr, s, false);
    case Look::kDropArrow:
      return DropArrow(cr, s);
  }
}

}  // namespace veltra::skin
