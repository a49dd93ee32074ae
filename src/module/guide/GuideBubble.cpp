/*
 * Stacks the portrait, the board and three text fields on it, filled once in the constructor. A
 * card without a model leaves the portrait address and the name empty, and the line still shows.
 */
#include "module/guide/GuideBubble.h"

#include "module/guide/GuideText.h"
#include "module/util/UrlManager.h"
#include "ulvar/core/components/Image.h"
#include "util/ModelManager.h"

namespace tarvek {

GuideBubble::GuideBubble(std::shared_ptr<rt::Container> board, const std::string& line, int cardConfigId)
    : board_(std::move(board)) {
  auto vo = ModelManager::getCardModel(cardConfigId);
  const std::string portrait = vo ? vo->bigAsset() : std::string();
  image_ = std::make_shared<ulvar::Image>(portrait.empty() ? std::string() : UrlManager::getUrl(portrait));
  addChild(image_);
  // An empty sprite stands in for a missing board, so the text fields still have a parent.
  if (!board_) board_ = std::make_shared<rt::Sprite>();
  board_->setY(kBoardY);
  addChild(board_);
  name_ = guidetext::field(*board_, "nametf", 22, 30, 14, 300, 30);
  txt_ = guidetext::field(*board_, "txt", 22, 30, 50, 580, 60);
  tips_ = guidetext::field(*board_, "tips", 18, 30, 118, 580, 26);
  name_->setText(vo ? vo->name() : std::string());
  txt_->setText(line);
  tips_->setText(kTips);
  setMouseEnabled(false);
  // Needed as well, or the fields and the portrait could still take taps themselves.
  setMouseChildren(false);
}

// The parent checks make a second call do nothing.
void GuideBubble::dispose() {
  if (board_ && board_->parent()) removeChild(board_.get());
  if (image_ && image_->parent()) removeChild(image_.get());
}

}  // namespace tarvek
