// Building and freeing a form of N labels, at 4,000 and 32,000 components:
// by code (each label created with the form as owner, named and put on the
// form) and from a form description read as the form's resource. Linear
// owner lists and name checks keep the 32,000 case near eight times the
// 4,000 one.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Forms.h"
#include "StdCtrls.h"

using namespace lanx;

namespace {

std::string LabelName(int i) { return "Label" + std::to_string(i); }

void BM_FormByCode(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto form = std::make_unique<TForm>(nullptr);
        for (int i = 0; i < n; ++i) {
            auto* label = new TLabel(form.get());
            label->SetName(LabelName(i));
            label->SetParent(form.get());
            label->SetCaption("Caption");
        }
        if (form->ComponentCount() != n) state.SkipWithError("labels missing");
        form.reset();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FormByCode)->Arg(4000)->Arg(32000)->Unit(benchmark::kMillisecond);

std::string Description(int n) {
    std::string text = "TForm Big {\n    Caption: \"Big\"\n";
    for (int i = 0; i < n; ++i) text += "    TLabel " + LabelName(i) + " { Caption: \"Caption\" Left: 8 Top: 8 }\n";
    text += "}\n";
    return text;
}

void BM_FormFromDescription(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string text = Description(n);
    for (auto _ : state) {
        auto form = std::make_unique<TForm>(nullptr, text);
        if (form->ComponentCount() != n) state.SkipWithError("labels missing");
        form.reset();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FormFromDescription)->Arg(4000)->Arg(32000)->Unit(benchmark::kMillisecond);

}  // namespace
