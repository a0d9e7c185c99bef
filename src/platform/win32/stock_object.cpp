#include "platform/win32/stock_object.h"

#include "platform/win32/gdi_objects.h"

namespace {

HGDIOBJ__ gBlackBrush(GdiKind::Brush, true);

}  // namespace

HGDIOBJ GetStockObject(int index) { return index == BLACK_BRUSH ? &gBlackBrush : nullptr; }
