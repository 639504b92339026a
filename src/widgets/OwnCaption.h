#pragma once

class QWidget;

// Gives a top-level dialog a caption bar of its own in place of the window manager's title bar.
// Window managers draw the system buttons they like whatever the window asks for (openbox keeps
// minimise, maximise and close on every framed window), so the only way to a caption without
// system buttons everywhere is to draw it ourselves: the window becomes frameless, gets a
// one-pixel border and a caption strip showing windowTitle(); dragging the strip moves it.
namespace OwnCaption {
// Call after the window's layout is set. The caption follows later title changes.
void install(QWidget* window);
// The caption strip of a window given one (objectName "ownCaption"), or nullptr.
QWidget* of(const QWidget* window);
} // namespace OwnCaption
