// Runs each fuzz harness's logic over its seed inputs and over the inputs
// of earlier failures (fuzz/corpus/<harness>, fuzz/regressions/<harness>),
// without libFuzzer, so that they are checked in every build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Harness.h"

namespace lanx::fuzz {
namespace {

struct THarness {
    const char* Name;
    std::function<void(std::string_view)> Run;
};

// Name is also the directory name below corpus and regressions. TInput keeps pointers into this
// array, and the seed test compares those addresses.
const THarness kHarnesses[] = {
    {"ini", FuzzIniFile},
    {"form", FuzzFormDescription},
    {"import", FuzzImport},
};

struct TInput {
    const THarness* Harness;
    std::string Kind;   // "corpus" or "regressions"
    std::filesystem::path File;
};

std::vector<TInput> Inputs() {
    std::vector<TInput> inputs;
    for (const THarness& h : kHarnesses)
        for (const char* kind : {"corpus", "regressions"}) {
            const std::filesystem::path dir = std::filesystem::path(LANX_FUZZ_DIR) / kind / h.Name;
            // Skipped, since a harness may have no regressions; without the check
            // directory_iterator would throw.
            if (!std::filesystem::is_directory(dir)) continue;
            std::vector<std::filesystem::path> files;
            for (const auto& entry : std::filesystem::directory_iterator(dir))
                if (entry.is_regular_file()) files.push_back(entry.path());
            // Directory iteration has no defined order; sorting keeps the order of the cases
            // stable between runs.
            std::sort(files.begin(), files.end());
            for (auto& f : files) inputs.push_back({&h, kind, std::move(f)});
        }
    return inputs;
}

// Googletest accepts only letters, digits and underscores here: ini, corpus and a-1.txt become
// ini_corpus_a_1_txt. Names must be unique, so two files in one directory may not differ only in
// punctuation.
std::string CaseName(const ::testing::TestParamInfo<TInput>& info) {
    std::string name = std::string(info.param.Harness->Name) + "_" + info.param.Kind + "_" +
                       info.param.File.filename().string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

class Replay : public ::testing::TestWithParam<TInput> {};

TEST_P(Replay, EndsWithAResultOrADocumentedError) {
    const TInput& input = GetParam();
    const std::string bytes = ReadBytes(input.File.string());
    try {
        // An exception of another type passes this handler and is reported by googletest, without
        // the file path added here.
        input.Harness->Run(bytes);
    } catch (const THarnessFailure& failure) {
        FAIL() << input.File << ": " << failure.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, Replay, ::testing::ValuesIn(Inputs()), CaseName);

// Inputs skips missing directories without an error, so this test is what notices an absent or
// empty corpus.
TEST(ReplaySeeds, EveryHarnessHasSeedInputs) {
    for (const THarness& h : kHarnesses) {
        const auto inputs = Inputs();
        EXPECT_TRUE(std::any_of(inputs.begin(), inputs.end(),
                                [&](const TInput& i) { return i.Harness == &h && i.Kind == "corpus"; }))
            << h.Name;
    }
}

}  // namespace
}  // namespace lanx::fuzz
