/*
 * Builds the texts for load failures, the frequency range and band edges, and shortens text
 * without splitting a UTF-8 character.
 */
#include "form/captions.h"

#include "core/numtext.h"

namespace ostrelic {

std::string loadFailureText(const LoadFailure& failure) {
    return failure.unknownFormat ? failure.message + kNotSupportedText : failure.message;
}

std::string frequencyRangeCaption(double fMin, double fMax) {
    return "Min Freq.: " + spacedNumberText(1000 * fMin) +
           "MHz   Max Freq.:" + spacedNumberText(1000 * fMax) + "MHz";
}

std::string outOfRangeMessage(int box, std::string_view typed, double fMin, double fMax) {
    // Box 2 is even and not below 2, so it is named the lower edge of BAND II.
    return std::string(kOutOfRangeText) + "\nThe " + (box % 2 == 0 ? "lower" : "upper") + " edge of BAND " +
           (box < 2 ? "I" : "II") + ", " + std::string(trimBlanks(typed)) + " MHz, lies outside the measurement (" +
           frequencyRangeCaption(fMin, fMax) + ").";
}

std::string rightmostCharacters(const std::string& text, std::size_t count) {
    // start walks back one whole character per turn and stops at 0, so a count beyond the text's
    // length returns all of it.
    std::size_t start = text.size();
    for (std::size_t taken = 0; start > 0 && taken < count; ++taken) {
        --start;
        // Step back over UTF-8 continuation bytes to the first byte of the character.
        while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    }
    return text.substr(start);
}

}  // namespace ostrelic
