// The alignments' names, as the trace writes them.
#include "platform/gui/gui_draw_list.hpp"

namespace st {

const char* to_string(GuiAlign align) {
    switch (align) {
        case GuiAlign::MiddleCenter: return "middle-center";
        case GuiAlign::MiddleLeft: return "middle-left";
        case GuiAlign::UpperLeft: return "upper-left";
        case GuiAlign::UpperCenter: return "upper-center";
    }
    return "middle-center";
}

}  // namespace st
