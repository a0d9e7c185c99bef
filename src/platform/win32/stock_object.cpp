#include "platform/win32/stock_object.h"

struct HGDIOBJ__ {};

namespace {

HGDIOBJ__ gBlackBrush;

}  // namespace

HGDIOBJ GetStockObject(int index) { return index == BLACK_BRUSH ? &gBlackBrush : nullptr; }
