#pragma once

#include <vector>

#include "zarvoprogram.h"

// The arguments of a frame's points, row by row as draw computes them.
inline const std::vector<util::geometry::vec2<float>>& frameArguments() {
    static const std::vector<util::geometry::vec2<float>> points = [] {
        std::vector<util::geometry::vec2<float>> p;
        p.reserve(ZARVO_COLUMNS * ZARVO_ROWS);
        for (int i = 0; i < ZARVO_ROWS; ++i) {
            for (int j = 0; j < ZARVO_COLUMNS; ++j) {
                p.emplace_back(columnCoordinate(j).argument, rowCoordinate(i).argument);
            }
        }
        return p;
    }();
    return points;
}
