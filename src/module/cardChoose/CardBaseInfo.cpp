/*
 * Switches the header between its empty state and a card. Both functions set the same five
 * visibilities, so they can follow each other in any order without one state showing through the
 * other.
 */
#include "module/cardChoose/CardBaseInfo.h"

#include <string>

#include "layouts/module/cardChoose/CardBaseInfoUI.h"
#include "module/util/UrlManager.h"
#include "util/CardUtils.h"

namespace tarvek::cardBaseInfo {

void showChoose(module::cardChoose::CardBaseInfoUI& head) {
  head.box_card->setVisible(false);
  head.box_choose->setVisible(true);
  head.btn_choose_card->setVisible(true);
  head.image_card->setVisible(false);
  head.image_card_back->setVisible(true);
}

void showCard(module::cardChoose::CardBaseInfoUI& head, const CardItemVo& vo) {
  head.box_card->setVisible(true);
  head.box_choose->setVisible(false);
  head.btn_choose_card->setVisible(false);
  head.label_name->setText(vo.name());
  head.label_level->setText("Lv" + std::to_string(vo.level));
  head.list_stars->setSelfRepeatNum(vo.stars);
  // One lookup feeds both clips, so the emblem and its backing always show the same country.
  const int country = CardUtils::getCountryPicUrlByType(vo.cardType);
  head.clip_country_back->setFrame(country);
  head.clip_country->setFrame(country);
  // The model names a picture path, found in storage or the installed assets like every other; one found
  // nowhere leaves the silhouette.
  const std::string picture = vo.bigAsset().empty() ? std::string() : UrlManager::getUrl(vo.bigAsset());
  // Both tests read the same string, so exactly one of picture and silhouette is visible. The url
  // is set only for a found path; otherwise the hidden image keeps its earlier one.
  head.image_card->setVisible(!picture.empty());
  head.image_card_back->setVisible(picture.empty());
  if (!picture.empty()) head.image_card->setUrl(picture);
}

}  // namespace tarvek::cardBaseInfo
