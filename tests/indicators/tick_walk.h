#pragma once
// Days on the exchange's ticks (0.01 below 10, 0.05 below 50, 0.1 below 100,
// 0.5 below 500, 1 below 1,000, then 5) from a first close of `start` cents:
// moves of about 2 % held within 10 % of the close before, a halted (flat)
// day in a hundred, and whole volumes of 1 to 20,000 lots. The prices are
// drawn from `prices`, the volumes from `lots` (the same engine draws both
// when one is given twice). `Bars` holds the six columns as vectors.

#include <algorithm>
#include <cmath>
#include <random>

template <class Bars>
Bars tick_walk(int count, double start, std::mt19937& prices, std::mt19937& lots) {
    std::normal_distribution<double> move(0, 0.022);
    std::uniform_real_distribution<double> u(0, 1);
    std::uniform_int_distribution<int> volume(1, 20000);
    const auto on_tick = [](double cents) {
        const double t = cents < 1000     ? 1
                         : cents < 5000   ? 5
                         : cents < 10000  ? 10
                         : cents < 50000  ? 50
                         : cents < 100000 ? 100
                                          : 500;
        return std::max(t, std::round(cents / t) * t);
    };
    Bars b;
    double close = on_tick(start);
    for (int i = 0; i < count; ++i) {
        const double before = close;
        const bool halted = u(prices) < 0.01;
        if (!halted) close = on_tick(std::clamp(before * std::exp(move(prices)), before * 0.9, before * 1.1));
        const double h = halted ? close : std::max(close, on_tick(close * (1 + std::fabs(move(prices)) / 2)));
        const double l = halted ? close : std::min(close, on_tick(close * (1 - std::fabs(move(prices)) / 2)));
        b.open.push_back(static_cast<float>(close / 100));
        b.high.push_back(static_cast<float>(h / 100));
        b.low.push_back(static_cast<float>(l / 100));
        b.close.push_back(static_cast<float>(close / 100));
        b.change.push_back(static_cast<float>((close - before) / 100));
        b.volume.push_back(static_cast<float>(volume(lots)));
    }
    return b;
}
