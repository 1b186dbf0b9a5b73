// The modal dialogs that the main loop opens between frames. While one is
// open no frame runs; afterwards the loop resynchronises the frame driver.
#pragma once

#include "app/game.h"

#include <functional>

namespace gfx {
class MainWindow;
}

namespace app {

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // The registration question; true when the player answers yes.
    virtual bool askToRegister(gfx::MainWindow& owner) = 0;
    virtual void logIn(gfx::MainWindow& owner) = 0;
    // An info page; closing it with OK clears heading and body.
    virtual void showInfo(gfx::MainWindow& owner, const char*& heading, const char*& body) = 0;
    virtual void sponsor(gfx::MainWindow& owner) = 0;
    virtual void sendGame(gfx::MainWindow& owner) = 0;
};

// The program's dialogs.
class OnlineDialogs final : public Dialogs {
public:
    bool askToRegister(gfx::MainWindow& owner) override;
    void logIn(gfx::MainWindow& owner) override;
    void showInfo(gfx::MainWindow& owner, const char*& heading, const char*& body) override;
    void sponsor(gfx::MainWindow& owner) override;
    void sendGame(gfx::MainWindow& owner) override;

    // The game being played when the log-in dialog opens; an accepted
    // registration resets its score.
    std::function<Game*()> currentGame;
};

// Info pages as the layer's message box and no other dialog: for harnesses
// that run the game without anyone to answer a dialog.
class MessageBoxDialogs final : public Dialogs {
public:
    bool askToRegister(gfx::MainWindow&) override { return false; }
    void logIn(gfx::MainWindow&) override {}
    void showInfo(gfx::MainWindow& owner, const char*& heading, const char*& body) override;
    void sponsor(gfx::MainWindow&) override {}
    void sendGame(gfx::MainWindow&) override {}
};

} // namespace app
