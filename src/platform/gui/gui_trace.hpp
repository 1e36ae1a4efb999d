// The GUI as the trace shows it: one "gui" event holding every item drawn, written only on frames
// where the drawing differs from the frame before.
#pragma once
#include "platform/gui/gui_draw_list.hpp"
#include "platform/services/trace.hpp"

namespace st {

/// True when the two lists would write the same trace event (kind, text, image, rectangle, font
/// size, alignment, content colour, enabled). Builds nothing, so it is cheap to ask every frame.
bool same_in_trace(const GuiDrawList& a, const GuiDrawList& b);

/// {"ev":"gui","items":[{"kind":"button","text":"...","image":"<texture>","rect":[x,y,w,h],
///  "font":25,"align":"middle-center","color":[r,g,b,a],"enabled":true}]}
/// "text" is left out when empty and "image" when there is none.
TraceEvent gui_trace_event(const GuiDrawList& list);

}  // namespace st
