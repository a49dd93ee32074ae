#pragma once
#include "kadu/displayer/Displayer.h"
#include "layouts/module/fight/FightRuneItemRendererUI.h"

namespace tarvek {

class Rune;

/// The battle's rune slot: the slot item's controls, its glow display and the rune it holds (none when empty).
class FightRuneItemRendererUI_1 : public module::fight::FightRuneItemRendererUI {
public:
  kadu::DisplayerPtr runeDisplayer;
  Rune* rune = nullptr;
};

}  // namespace tarvek
