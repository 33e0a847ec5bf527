#include "tools/wireless_standin/SeatmockRole.h"

int RunSeatmockRole(const QStringList&)
{
    return 2;
}
