#include "platform/win32/stock_object.h"

#include "platform/win32/gdi_objects.h"

namespace {

// Never destroyed: handed out for the whole life of the process, the exit sequence included.
HGDIOBJ__& gBlackBrush = *new HGDIOBJ__(GdiKind::Brush, true);

}  // namespace

HGDIOBJ GetStockObject(int index) { return index == BLACK_BRUSH ? &gBlackBrush : nullptr; }
