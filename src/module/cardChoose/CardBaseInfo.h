#pragma once
// The chosen-card header of the card upgrade pages: its choose button over a silhouette, or the card.
#include "module/publicComponents/CardItemVo.h"

namespace tarvek {

namespace module::cardChoose {
class CardBaseInfoUI;
}

namespace cardBaseInfo {

/// No card: the choose button over the silhouette, the picture hidden.
void showChoose(module::cardChoose::CardBaseInfoUI& head);
/// The card: name, "Lv" and the level, stars, country emblem, and its picture in place of the silhouette
/// when it has one.
void showCard(module::cardChoose::CardBaseInfoUI& head, const CardItemVo& vo);

}  // namespace cardBaseInfo
}  // namespace tarvek
