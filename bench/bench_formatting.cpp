// Formatting as a grid does it for each cell it shows: dates in the long
// date format, amounts by a display format, amounts as currency.
#include <benchmark/benchmark.h>

#include "SysUtils.h"

namespace {

void FormatLongDates(benchmark::State& state) {
    lanx::LoadDefaultFormatSettings();
    lanx::TDateTime day = lanx::EncodeDate(2024, 1, 1) + 0.5;
    for (auto _ : state) {
        benchmark::DoNotOptimize(lanx::FormatDateTime("dddddd", day));
        day += 1;
    }
}
BENCHMARK(FormatLongDates);

void FormatDisplayFormat(benchmark::State& state) {
    lanx::LoadDefaultFormatSettings();
    double value = 1234.567;
    for (auto _ : state) {
        benchmark::DoNotOptimize(lanx::FormatFloat("#,##0.00;(#,##0.00)", value));
        value += 17.25;
    }
}
BENCHMARK(FormatDisplayFormat);

void FormatCurrency(benchmark::State& state) {
    lanx::LoadDefaultFormatSettings();
    double value = -1234.567;
    for (auto _ : state) {
        benchmark::DoNotOptimize(lanx::FloatToStrF(value, lanx::ffCurrency, 15, lanx::CurrencyDecimals));
        value += 17.25;
    }
}
BENCHMARK(FormatCurrency);

void ReadDates(benchmark::State& state) {
    lanx::LoadDefaultFormatSettings();
    for (auto _ : state) benchmark::DoNotOptimize(lanx::StrToDateTime("3/5/2024 2:07:09 PM"));
}
BENCHMARK(ReadDates);

}  // namespace
