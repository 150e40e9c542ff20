// The UI canvases in drawing order, each tree depth first: images, texts and the focus ring of the
// keyboard and gamepad focus.
#pragma once

namespace hh {

class Atlas;
class Batch;
class Image;
class Selectable;
class Text;
class TextCache;
struct UiElement;

void drawImage(Batch& batch, Atlas& atlas, const UiElement& e, Image& img);
void drawText(Batch& batch, TextCache& texts, unsigned long long frame, const UiElement& e, Text& t);
// A bright frame with a dark rim just outside the control's rectangle.
void drawFocusRing(Batch& batch, const UiElement& e);

// Every canvas's images and texts, with the ring over the focused control.
void drawUi(Batch& batch, Atlas& atlas, TextCache& texts, unsigned long long frame,
            const Selectable* focused);

}  // namespace hh
