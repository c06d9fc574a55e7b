#pragma once

#include "list/namegrid.h"
#include "list/namelistmodel.h"

#include <QTest>
#include <cstdio>

namespace bench {

// The grid at the size the window gives it, showing `model`, on screen.
inline void showGrid(list::NameGrid& grid, list::NameListModel& model)
{
    grid.resize(722, 208);
    grid.setModel(&model);
    grid.show();
    if (!QTest::qWaitForWindowExposed(&grid))
        std::fprintf(stderr, "the grid was not shown\n");
}

} // namespace bench
