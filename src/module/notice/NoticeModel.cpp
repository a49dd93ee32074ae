/*
 * Turns notice configuration rows and pushed system notices into NoticeVo objects. Both paths read
 * the configuration from the store on each call, so nothing is cached here. Configuration rows go
 * through getVo, while a push borrows the first SYSTEM row as a template and replaces only its
 * text.
 */
#include "module/notice/NoticeModel.h"

#include "data/NoticeData.h"
#include "module/publicComponents/CardItemVo.h"
#include "util/ModelManager.h"

namespace tarvek {

namespace {
constexpr const char* kIdeographicSpace = "\u3000";
const std::string kQuote = "\"";

// Copies the template, so the announcement keeps its type, configId, time and gap while the
// template stays unchanged for a second announcement from the same push.
NoticeVoPtr fromTemplate(const NoticeVo& tmpl, const std::string& text) {
  auto vo = std::make_shared<NoticeVo>(tmpl);
  vo->content = text + tmpl.TAB;
  return vo;
}
}  // namespace

rt::Value NoticeModel::config() const {
  auto* notice = data->getSubData<NoticeData>();
  return notice ? notice->configInfo : rt::Value();
}

int NoticeModel::playSpeed() const { return config()["playSpeed"].toInt32(); }

NoticeVoPtr NoticeModel::getVo(const rt::Value& row) {
  auto vo = std::make_shared<NoticeVo>();
  // An interval of 3 gives three spaces after the text; zero or less leaves no gap.
  const int interval = row["interval"].toInt32();
  for (int i = 0; i < interval; ++i) vo->TAB += kIdeographicSpace;
  vo->content = row["lang"].toString() + vo->TAB;
  vo->configId = row["configId"].toInt32();
  // Multiplied by 60 to give the second of the day the view looks up: 750 becomes 45000, which is
  // 12:30:00.
  vo->time = row["startTime"].toInt32() * 60;
  vo->type = row["triggerType"].toInt32();
  return vo;
}

std::vector<NoticeVoPtr> NoticeModel::getVoListOfType(int type) const {
  std::vector<NoticeVoPtr> out;
  const rt::Value rows = config()["noticeConfigList"];
  for (size_t i = 0; i < rows.length(); ++i)
    if (rows[i]["triggerType"].toInt32() == type) out.push_back(getVo(rows[i]));
  return out;
}

std::vector<NoticeVoPtr> NoticeModel::getVoList(const rt::Value& notice) const {
  std::vector<NoticeVoPtr> out;
  auto templates = getVoListOfType(NoticeType::SYSTEM);
  if (templates.empty()) return out;
  const NoticeVo& tmpl = *templates.front();
  if (notice["noticeBigType"].toInt32() != 1) return out;
  const int kind = notice["noticeSmallType"].toInt32();
  // The rank and final-blow parts are tested separately, so a push of this kind gives zero, one or
  // two announcements. Only the first rank, its first card and the first consume are named.
  if (kind == 4) {
    const rt::Value ranks = notice["rankInfo"];
    if (ranks.length() > 0) {
      const rt::Value first = ranks[0];
      const rt::Value cards = first["rewards"]["cardConfigId"];
      if (cards.length() > 0) {
        CardItemVoPtr card = ModelManager::getCardModel(cards[0].toInt32());
        // An unknown card still gets its announcement, with 0 stars and no name.
        const std::string stars = card ? std::to_string(card->stars) : "0";
        const std::string name = card ? card->name() : "";
        out.push_back(fromTemplate(tmpl, "恭喜" + kQuote + " " + first["roleName"].toString() + " " + kQuote +
                                             "获得魔神战第一名，获得" + stars + "星" + "卡牌" + name));
      }
    }
    const rt::Value fatal = notice["fatalAttackInfo"];
    if (fatal.isObject()) {
      const rt::Value consumes = fatal["rewards"]["consumes"];
      if (consumes.length() > 0) {
        const rt::Value c = consumes[0];
        out.push_back(fromTemplate(tmpl, kQuote + " " + fatal["roleName"].toString() + " " + kQuote +
                                             "补得魔神最后一击，获得" + std::to_string(c["amount"].toInt32()) +
                                             ModelManager::getCoinName(c["term"].toInt32())));
      }
    }
  } else if (kind == 20) {
    out.push_back(fromTemplate(tmpl, kQuote + " " + notice["roleName"].toString() + " " + kQuote +
                                         "获得竞技场第一名，成为最强悍的人！"));
  }
  return out;
}

}  // namespace tarvek
