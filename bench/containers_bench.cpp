// Costs per element of the growable array and the linked list. The append benchmarks run over
// sizes from a thousand to a few million elements: a time per element that stays flat across the
// sizes shows that appending is amortised constant despite the growth copies. At the largest
// sizes every iteration also pays for fresh memory (a page fault per 4 KB the first time it is
// written), a further constant per byte of element.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "util/geometry/mat4.h"
#include "util/textfile.h"
#include "util/token.h"
#include "util/vector.h"

namespace {

// Reports the cost per element next to the rate.
void perElement(benchmark::State& state, std::int64_t elementsPerIteration) {
    const std::int64_t elements = state.iterations() * elementsPerIteration;
    state.SetItemsProcessed(elements);
    state.counters["time_per_element"] = benchmark::Counter(
        static_cast<double>(elements), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

template <typename T>
T sample([[maybe_unused]] int i) {
    if constexpr (std::is_pointer_v<T>) {
        static util::Token token("token", 1);
        return &token;
    } else if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(i);
    } else {
        T m = T::IDENTITY;
        m[0] = static_cast<float>(i);
        return m;
    }
}

template <typename T>
void vectorAppend(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        util::Vector<T> v;
        for (int i = 0; i < n; ++i) {
            v.add(sample<T>(i));
        }
        benchmark::DoNotOptimize(v.size());
    }
    perElement(state, n);
}

template <typename T>
void vectorGet(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    util::Vector<T> v;
    for (int i = 0; i < n; ++i) {
        v.add(sample<T>(i));
    }
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) {
            T x = v.get(i);
            benchmark::DoNotOptimize(x);
        }
    }
    perElement(state, n);
}

template <typename T>
void vectorIterate(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    util::Vector<T> v;
    for (int i = 0; i < n; ++i) {
        v.add(sample<T>(i));
    }
    for (auto _ : state) {
        auto it = v.iterator();
        while (it->hasNext()) {
            T x = it->next();
            benchmark::DoNotOptimize(x);
        }
    }
    perElement(state, n);
}

void linkedListAppend(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string word = "element";
    for (auto _ : state) {
        util::LinkedList<std::string> list;
        for (int i = 0; i < n; ++i) {
            list.add(word);
        }
        benchmark::DoNotOptimize(list.size());
    }
    perElement(state, n);
}

void linkedListWalk(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    util::LinkedList<std::string> list;
    for (int i = 0; i < n; ++i) {
        list.add("element");
    }
    for (auto _ : state) {
        std::size_t bytes = 0;
        auto it = list.iterator();
        while (it->hasNext()) {
            bytes += it->next().size();
        }
        benchmark::DoNotOptimize(bytes);
    }
    perElement(state, n);
}

using Matrix = util::geometry::mat4<float>;

BENCHMARK(vectorAppend<float>)->RangeMultiplier(16)->Range(1 << 10, 1 << 22);
BENCHMARK(vectorAppend<double>)->RangeMultiplier(16)->Range(1 << 10, 1 << 22);
BENCHMARK(vectorAppend<long double>)->RangeMultiplier(16)->Range(1 << 10, 1 << 22);
BENCHMARK(vectorAppend<util::Token*>)->RangeMultiplier(16)->Range(1 << 10, 1 << 22);
BENCHMARK(vectorAppend<Matrix>)->RangeMultiplier(16)->Range(1 << 10, 1 << 20);
BENCHMARK(vectorGet<float>)->Arg(1 << 16);
BENCHMARK(vectorGet<util::Token*>)->Arg(1 << 16);
BENCHMARK(vectorGet<Matrix>)->Arg(1 << 16);
BENCHMARK(vectorIterate<float>)->Arg(1 << 16);
BENCHMARK(linkedListAppend)->RangeMultiplier(16)->Range(1 << 10, 1 << 20);
BENCHMARK(linkedListWalk)->Arg(1 << 16);

}  // namespace
