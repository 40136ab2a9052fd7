#pragma once

// Everything a screen needs from the widget toolkit in one include.
#include "gfx/bounds_canvas.h"
#include "toolkit/button.h"
#include "gfx/canvas.h"
#include "toolkit/containers.h"
#include "toolkit/drawing_widget.h"
#include "toolkit/events.h"
#include "toolkit/frame_painter.h"
#include "toolkit/label.h"
#include "toolkit/progress_bar.h"
#include "gfx/recording_canvas.h"
#include "toolkit/render.h"
#include "toolkit/scroll_area.h"
#include "toolkit/style.h"
#include "toolkit/text_field.h"
#include "toolkit/widget.h"
#include "toolkit/widget_tree.h"
