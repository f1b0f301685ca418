/*
 * Each call is recorded as a line of the form "verb field|field|...", and the public fields give
 * the answers the next calls return. Password answers are used up in order, menus return a single
 * fixed choice, and the music flag changes only through the fake's own play and stop calls. Calls
 * that only affect the window's look, and folder listings, leave no line.
 */
#pragma once
// The tests' stand-in for the system a main window's actions work through:
// it writes every request down as one line, answers what the test sets, and
// does nothing else. Given to the form as its window effects too, it writes
// down copy and print requests, so that one log shows all an action did.
#include <map>
#include <string>
#include <vector>

#include "actions/ActionSystem.h"
#include "app/OrbData.h"
#include "app/OrbForm.h"

namespace orbtest {

class FakeActionSystem final : public orb::ActionSystem, public orb::FormWindowEffects {
public:
    // Becomes the form's action system for its lifetime.
    explicit FakeActionSystem(orb::TOrbForm& form) : form_(form) { form_.setActionSystem(this); }
    // Clears the form's action system only if it is still this fake, so a replacement installed
    // later is left alone.
    ~FakeActionSystem() override {
        if (form_.actionSystem() == this) form_.setActionSystem(nullptr);
    }
    FakeActionSystem(const FakeActionSystem&) = delete;
    FakeActionSystem& operator=(const FakeActionSystem&) = delete;

    uint32_t windowsMajorVersion() const override { return major; }
    intptr_t shellExecute(const std::wstring& verb, const std::wstring& file, const std::wstring& parameters,
                          const std::wstring& directory, int showCommand) override {
        // Fields are joined with "|" in the order of the parameters, and showCommand is written as
        // a number.
        write(L"exec " + verb + L"|" + file + L"|" + parameters + L"|" + directory + L"|" +
              std::to_wstring(showCommand));
        return shellResult;
    }
    orb::ElevatedLaunch shellExecuteElevated(const std::wstring& file, const std::wstring& parameters,
                                             const std::wstring& directory, int showCommand) override {
        write(L"runas " + file + L"|" + parameters + L"|" + directory + L"|" + std::to_wstring(showCommand));
        return elevated;
    }
    bool launchProgram(const std::wstring& file, const std::wstring& parameters, int showCommand, bool wait) override {
        // " wait" is appended only when the caller waits for the program.
        write(L"launch " + file + L"|" + parameters + L"|" + std::to_wstring(showCommand) + (wait ? L" wait" : L""));
        return true;
    }

    void systemMessage(const std::wstring& text, const std::wstring& title, uint32_t flags) override {
        write(L"sysmsg " + text + L"|" + title + L"|" + std::to_wstring(flags) + hidden());
    }
    void menuMessage(const std::wstring& text) override { write(L"menumsg " + text + hidden()); }
    void reportFailure(const std::wstring& text) override { write(L"failure " + text); }
    // Records the prompt and the text it was given, then takes the first remaining answer. Once
    // none are left it returns false and the text is not changed.
    bool askPassword(const std::wstring& title, const std::wstring& prompt, std::wstring& text) override {
        write(L"password");
        lastTitle = title;
        lastPrompt = prompt;
        previousTyped.push_back(text);
        if (answers.empty()) return false;
        text = answers.front();
        answers.erase(answers.begin());
        return true;
    }
    // Both menus return menuChoice whatever the captions are; the default -1 returns no item.
    int showPopupMenu(const orb::Control&, const std::vector<std::wstring>& captions, bool atPointer) override {
        std::wstring line = atPointer ? L"menu at pointer" : L"menu";
        for (const auto& c : captions) line += L" [" + c + L"]";
        write(line);
        return menuChoice;
    }
    bool pointerInside(const orb::Control&) override { return pointerStaysInside; }
    int chooseFromMenu(const orb::Control&, const std::vector<std::wstring>& captions, int checked) override {
        std::wstring line = L"choose";
        for (size_t i = 0; i < captions.size(); ++i)
            line += (static_cast<int>(i) == checked ? L" [x " : L" [") + captions[i] + L"]";
        write(line);
        return menuChoice;
    }
    std::vector<std::wstring> chooseFiles(const std::wstring& filter, bool several) override {
        write(L"open " + filter + (several ? L" several" : L""));
        return chosenFiles;
    }
    // Not logged: folders that were not set up list as empty.
    std::vector<orb::FolderEntry> listFolder(const std::wstring& folder) override {
        auto found = folders.find(folder);
        return found == folders.end() ? std::vector<orb::FolderEntry>{} : found->second;
    }

    void minimize() override { write(L"minimize"); }
    void close() override { write(L"close"); }
    void ejectDisc(wchar_t letter) override { write(L"eject " + std::wstring(1, letter)); }

    void playSound(const orb::TWaveData& sound, bool wait) override {
        // The log line holds the sound's first data byte as a number.
        write((wait ? L"sound-wait " : L"sound ") + std::to_wstring(sound.bytes().front()));
    }
    // One flag for all audio: which data is passed makes no difference.
    bool musicPlaying(orb::TAudioData&) override { return musicOn; }
    void playMusic(orb::TAudioData&, bool loop) override {
        write(loop ? L"music play loop" : L"music play");
        musicOn = true;
    }
    void stopMusic(orb::TAudioData&) override {
        write(L"music stop");
        musicOn = false;
    }

    void showPicture(const orb::TOrbActionControl&) override { write(L"picture"); }
    bool runSlideShow(const orb::TOrbActionControl&, const std::wstring& folder) override {
        write(L"slides " + folder);
        return slidesFound;
    }
    bool slidesFound = true;

    // The screen is always 1024 by 768.
    void screenSize(int32_t& w, int32_t& h) const override { w = 1024, h = 768; }
    // The shape, blend, top-most and about-item calls do nothing and leave no line in the log.
    void applyShape(const orb::Picture&) override {}
    void applyAlphaBlend(bool, uint8_t) override {}
    void applyTopMost(bool) override {}
    void showAboutItem(bool) override {}
    // The bool is written as "1" or "0".
    void copyWindowImage(bool clientOnly) override { write(L"copy " + std::to_wstring(clientOnly)); }
    void dragWindow() override { write(L"drag"); }
    void printWindowImage(bool clientOnly) override { write(L"print " + std::to_wstring(clientOnly)); }

    // Every recorded line, oldest first.
    std::vector<std::wstring> log;
    // Answers.
    uint32_t major = 10;
    intptr_t shellResult = 42;
    orb::ElevatedLaunch elevated{true, 42, 0};
    std::vector<std::wstring> answers;  // typed passwords, one per prompt; none left: cancelled
    // Returned by showPopupMenu and chooseFromMenu alike.
    int menuChoice = -1;
    std::vector<std::wstring> chosenFiles;                          // by the open dialog
    std::map<std::wstring, std::vector<orb::FolderEntry>> folders;  // "\"-terminated paths
    bool pointerStaysInside = true, musicOn = false;
    // What the password prompt was given.
    std::vector<std::wstring> previousTyped;
    std::wstring lastTitle, lastPrompt;

private:
    void write(std::wstring line) { log.push_back(std::move(line)); }
    // Messages tell whether the main window was hidden while they showed.
    std::wstring hidden() const { return form_.visible() ? L"" : L" (hidden)"; }

    // The form must outlive the fake, since the destructor and hidden() use it.
    orb::TOrbForm& form_;
};

}  // namespace orbtest
