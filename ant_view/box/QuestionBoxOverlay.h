#pragma once

#include <string>

class AntBoxView;

// Puts the question mark on question boxes as the columns are built, and reveals it when the box becomes
// the head of its column or enters a slot (whichever comes first).
class QuestionBoxOverlay {
public:
    explicit QuestionBoxOverlay(std::string questionBoxTemplate) : _questionBoxTemplate(std::move(questionBoxTemplate))
    {}

    void Attach(AntBoxView* view) const;
    // Safe to call for every box: one without a standing question mark is left alone.
    static void RevealIfQuestion(AntBoxView* view);

private:
    std::string _questionBoxTemplate;
};
