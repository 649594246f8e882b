#include "Script.h"

#include <charconv>
#include <optional>
#include <string_view>

namespace {

// Caps that keep a typo from meaning days of sending or silence.
constexpr int kMaxCount = 1'000'000;
constexpr int kMaxPauseMs = 3'600'000;

// A decimal number in [1, max] and nothing else: no sign, no spaces.
std::optional<int> positiveNumber(std::string_view text, int max)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || text.front() == '-' || text.front() == '+' || ec != std::errc{} ||
        end != text.data() + text.size() || value < 1 || value > max)
        return std::nullopt;
    return value;
}

std::optional<Step> parseWord(std::string_view word)
{
    if (word.size() == 1)
        return Step::telegrams(word[0], 1);
    // "C*N": the command is the first byte, whatever it is, even '*'.
    if (word.size() >= 3 && word[1] == '*') {
        if (const auto count = positiveNumber(word.substr(2), kMaxCount))
            return Step::telegrams(word[0], *count);
        return std::nullopt;
    }
    if (word.ends_with("ms")) {
        if (const auto ms = positiveNumber(word.substr(0, word.size() - 2), kMaxPauseMs))
            return Step::silence(std::chrono::milliseconds(*ms));
    }
    return std::nullopt;
}

} // namespace

Script parseScript(const std::vector<std::string>& words)
{
    if (words.empty())
        return {{}, "empty script: give at least one word, e.g. F*15 1500ms P*15"};
    Script script;
    for (const std::string& word : words) {
        const auto step = parseWord(word);
        if (!step) {
            return {{},
                    "cannot read the script word \"" + word +
                        "\": expected one character (C), C*N with N from 1 to " +
                        std::to_string(kMaxCount) + ", or a pause NNNms from 1 to " +
                        std::to_string(kMaxPauseMs) + " ms"};
        }
        script.steps.push_back(*step);
    }
    return script;
}
