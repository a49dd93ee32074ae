/*
 * Turns server notices and the hero configuration into chat lines, mixing fixed fragments with
 * names, star counts and links. getSystemText picks the wording by the notice's small type and
 * uses the link helpers and rewardText for the parts that vary. Two small types produce no line
 * and start a push message instead, so calling it is not a pure read. Links carry a type prefix
 * followed by a name or a configuration id, which ChatPanel::linkTapped takes apart again.
 */
#include "module/chat/ChatModel.h"

#include "data/HeroData.h"
#include "module/beauty/BeautyItemVo.h"
#include "module/chat/ChatConfig.h"
#include "module/chat/LinkType.h"
#include "module/publicComponents/CardItemVo.h"
#include "pushMessage/MsgPushUtils.h"
#include "util/ModelManager.h"
#include "util/NumUtils.h"

namespace tarvek {

namespace {

// Indents the detail lines under a heading in the ranking and corps war notices.
constexpr const char* kIdeographicSpaces = "\u3000\u3000";

std::string bracketed(const std::string& name) { return "【" + name + "】"; }

// An unknown id counts as 0 stars, so the notice is still written.
int starsOfCard(int configId) {
  auto vo = ModelManager::getCardModel(configId);
  return vo ? vo->stars : 0;
}

int starsOfRune(int configId) {
  auto vo = ModelManager::getRuneModel(configId);
  return vo ? vo->stars : 0;
}


}  // namespace

std::string ChatModel::getHeroName() const { return data->getSubData<HeroData>()->name; }

// The target is the prefix plus the bare name; the name is also the text shown.
RichText ChatModel::nameLink(const std::string& name) {
  return RichText().link(name, std::string(LinkType::NAME) + name);
}

// The id is kept in the target even when no model is found; the brackets are then shown empty, as
// "【】".
void ChatModel::addCardLink(RichText& line, int configId) {
  auto vo = ModelManager::getCardModel(configId);
  line.padded(bracketed(vo ? vo->name() : ""), LinkType::CARD + std::to_string(configId));
}

void ChatModel::addRuneLink(RichText& line, int configId) {
  auto vo = ModelManager::getRuneModel(configId);
  line.padded(bracketed(vo ? vo->name() : ""), LinkType::RUNE + std::to_string(configId));
}

void ChatModel::addBeautyLink(RichText& line, int configId) {
  auto vo = ModelManager::getBeautyVo(configId);
  line.padded(bracketed(vo ? vo->name : ""), LinkType::BEAUTY + std::to_string(configId));
}

RichText ChatModel::getLoginText() const {
  const rt::Value& config = data->getSubData<HeroData>()->heroConfig;
  const rt::Value hours = config["donatePhysicalStrengthHours"];
  RichText line;
  // Both hours are read by position below, so a missing or short list gives back the empty line.
  if (!hours.isArray() || hours.length() < 2) return line;
  line.text(std::string(ChatConfig::SYSTEM) + ChatConfig::LOGIN_1 + " ")
      .text(getHeroName())
      .text(std::string(" ") + ChatConfig::LOGIN_2 + " " + hours[0].toString() + ":00 " + ChatConfig::LOGIN_3 + " " +
            hours[1].toString() + ":00 " + ChatConfig::LOGIN_4 + " " +
            config["donatePhysicalStrengthAmount"].toString() + " " + ChatConfig::LOGIN_5);
  return line;
}

// Each part starts with its own space and is left out when its data is absent. An entry with no
// rewards therefore gives an empty line, which getSystemText tests before writing a separator.
RichText ChatModel::rewardText(const rt::Value& entry) {
  RichText line;
  const rt::Value rewards = entry["rewards"];
  if (rewards["cardConfigId"].length() > 0) {
    line.text(" 卡牌");
    // Only the first id of the list is shown, here and for runes.
    addCardLink(line, rewards["cardConfigId"][0].toInt32());
  }
  if (rewards["runeConfigId"].length() > 0) {
    line.text(" 锦囊");
    addRuneLink(line, rewards["runeConfigId"][0].toInt32());
  }
  const rt::Value consumes = rewards["consumes"];
  // Currencies are all listed, each as its name directly followed by the amount.
  for (size_t i = 0; i < consumes.length(); ++i)
    line.text(" " + ModelManager::getCoinName(consumes[i]["term"].toInt32()) + consumes[i]["amount"].toString());
  if (!entry["experience"].isUndefined() && entry["experience"].toInt32() != 0)
    line.text(" 经验" + entry["experience"].toString());
  return line;
}

std::vector<RichText> ChatModel::getSystemText(const rt::Value& notice) const {
  std::vector<RichText> lines;
  // Every other big type gives no lines, which systemHandler takes as nothing to show.
  if (notice["noticeBigType"].toInt32() != 1) return lines;
  const std::string system = ChatConfig::SYSTEM;
  const std::string roleName = notice["roleName"].toString();
  // Writes the count, "星" and the kind, so 5 stars and GET_CARD give "5星卡牌".
  auto starred = [](RichText& line, int stars, const char* kind) {
    line.text(std::to_string(stars) + ChatConfig::GET_2 + kind);
  };
  switch (notice["noticeSmallType"].toInt32()) {
    case 1: {
      // One notice can carry several gains; each becomes a line of its own that repeats the
      // player's name.
      const rt::Value set = notice["gainSpriteSet"];
      for (size_t i = 0; i < set.length(); ++i) {
        const int type = set[i]["spriteType"].toInt32();
        const int id = set[i]["configId"].toInt32();
        RichText line;
        line.text(system).padded(roleName, LinkType::NAME + roleName);
        if (type == 1) {
          starred(line.text(ChatConfig::GET_1), starsOfCard(id), ChatConfig::GET_CARD);
          addCardLink(line, id);
        } else if (type == 2) {
          starred(line.text(ChatConfig::GET_1), starsOfRune(id), ChatConfig::GET_RUNE);
          addRuneLink(line, id);
        } else if (type == 3) {
          // A beauty has no star count, and its kind is written after the link instead of before
          // it.
          line.text(ChatConfig::GET_ACTIVE);
          addBeautyLink(line, id);
          line.text(ChatConfig::GET_BEAUTY);
        } else {
          // Leaves the half-built line behind and goes on with the next gain, so an unknown type
          // costs only its own line.
          continue;
        }
        lines.push_back(std::move(line));
      }
      break;
    }
    case 2: {
      const int type = notice["spriteType"].toInt32();
      const int id = notice["configId"].toInt32();
      RichText line;
      line.text(system).padded(roleName, LinkType::NAME + roleName).text(ChatConfig::STRENGTH_1);
      if (type == 1) {
        starred(line, starsOfCard(id), ChatConfig::GET_CARD);
        addCardLink(line, id);
      } else if (type == 2) {
        starred(line, starsOfRune(id), ChatConfig::GET_RUNE);
        addRuneLink(line, id);
      } else if (type == 3) {
        line.text(ChatConfig::GET_BEAUTY);
        addBeautyLink(line, id);
      } else {
        // Leaves the switch before the push, so an unknown type yields no line at all.
        break;
      }
      // text() returns the line itself, so the ending is added first and the finished line is then
      // moved into the list.
      lines.push_back(std::move(line.text(ChatConfig::STRENGTH_2)));
      break;
    }
    case 3:
      if (notice["spriteType"].toInt32() == 3) {
        RichText line;
        line.text(system).padded(roleName, LinkType::NAME + roleName).text(ChatConfig::BEAUTY_1);
        addBeautyLink(line, notice["configId"].toInt32());
        lines.push_back(std::move(line.text("!")));
      }
      break;
    case 4: {
      // A heading, one line for each ranked player, a second heading for the last blow and, when
      // there is one to show, the line for it.
      lines.push_back(RichText().text(system + ChatConfig::DEVIL_1));
      const rt::Value ranks = notice["rankInfo"];
      for (size_t i = 0; i < ranks.length(); ++i) {
        const rt::Value entry = ranks[i];
        const std::string name = entry["roleName"].toString();
        RichText line;
        // Ranks count from 1 while the array counts from 0: the first entry is written with rank
        // 1.
        line.text(std::string(kIdeographicSpaces) + ChatConfig::DEVIL_2 +
                  NumUtils::getNumText(static_cast<int>(i + 1)) + ChatConfig::DEVIL_3 + " ")
            .padded(name, LinkType::NAME + name)
            .text(std::string(ChatConfig::DEVIL_5) + "：" + entry["exploit"].toString());
        RichText reward = rewardText(entry);
        // The comma is written only when a reward follows, so a line never ends in a dangling
        // separator.
        if (!reward.empty()) line.text(" , ").append(reward);
        lines.push_back(std::move(line));
      }
      lines.push_back(RichText().text(system + ChatConfig::DEVIL_6));
      const rt::Value fatal = notice["fatalAttackInfo"];
      // The last blow's line needs at least one currency reward; the heading above it is added
      // either way.
      if (fatal.isObject() && fatal["rewards"]["consumes"].length() > 0) {
        const std::string name = fatal["roleName"].toString();
        RichText line;
        line.text(kIdeographicSpaces)
            .padded(name, LinkType::NAME + name)
            .text(std::string("，") + ChatConfig::DEVIL_4 + "：")
            .append(rewardText(fatal));
        lines.push_back(std::move(line));
      }
      break;
    }
    case 5: {
      // The opening time is in minutes since midnight: 1205 splits into hour 20 and minute 5.
      const int minutes = notice["battlefieldOpenTime"].toInt32();
      lines.push_back(RichText().text(system + ChatConfig::GROUP_1 + " " + std::to_string(minutes / 60) + ":" +
                                      twoDigits(minutes % 60) + " " + ChatConfig::GROUP_2));
      const rt::Value results = notice["corpsWarResult"];
      for (size_t i = 0; i < results.length(); ++i)
        lines.push_back(RichText()
                            .text(kIdeographicSpaces)
                            .text(results[i]["corpsName"].toString())
                            .text(std::string(" ") + ChatConfig::GROUP_3)
                            .text(results[i]["territoryName"].toString()));
      break;
    }
    case 20:
      // The name is plain text here, not a link as in the gain notices.
      lines.push_back(RichText().text(system).text(roleName).text(ChatConfig::RANK_1 +
                                                                  notice["arenaRank"].toString() + ChatConfig::RANK_2));
      break;
    case 60:
      // Starts a push and leaves the list empty, so neither the chat areas nor the bubble change;
      // the same holds for the next case.
      MsgPushUtils::instance().startPush(ChatConfig::PUSH_STAMINA);
      break;
    case 70:
      MsgPushUtils::instance().startPush(ChatConfig::PUSH_DEVIL);
      break;
    default:
      break;
  }
  return lines;
}

}  // namespace tarvek
