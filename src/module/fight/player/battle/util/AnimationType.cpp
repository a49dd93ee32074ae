/*
 * Turns fixed effect assets into resolved paths. Each accessor picks one kAssets entry by position
 * and passes it through at to UrlManager, so table and accessors are tied only by index. The move
 * strategies use the result both to request an effect and to record it.
 */
#include "module/fight/player/battle/util/AnimationType.h"

#include "module/util/UrlManager.h"

namespace tarvek {

// Index 17, fight/enterField, is what 上场 resolves. Inserting or moving an entry shifts those after
// it, so the numbers in the accessors have to change with it, and the size of 19 is repeated in
// the header. Index 13 alone carries a file extension.
const char* const AnimationType::kAssets[19] = {
    "fight/soul",         "fight/rebirth",        "fight/die",         "fight/start",
    "fight/cemetery",     "fight/rune",           "fight/feng",        "fight/huo",
    "fight/lin",          "fight/shan",           "fight/handList",    "fight/beautyFireSkill",
    "fight/beautyEffect", "fight/beautyEffectSound.mp3", "fight/beautyAssist", "fight/daoGuang1",
    "fight/daoGuang2",    "fight/enterField",     "fight/counterSuppress"};

namespace {
// i has to stay within 0 to 18.
std::string at(int i) { return UrlManager::getUrl(AnimationType::kAssets[i]); }
}  // namespace

std::string AnimationType::灵魂() { return at(0); }
std::string AnimationType::复活() { return at(1); }
std::string AnimationType::死亡() { return at(2); }
std::string AnimationType::开始() { return at(3); }
std::string AnimationType::墓地() { return at(4); }
std::string AnimationType::符文() { return at(5); }
std::string AnimationType::风() { return at(6); }
std::string AnimationType::火() { return at(7); }
std::string AnimationType::林() { return at(8); }
std::string AnimationType::山() { return at(9); }
std::string AnimationType::手牌可选() { return at(10); }
std::string AnimationType::美女释放() { return at(11); }
std::string AnimationType::美女特效动画() { return at(12); }
std::string AnimationType::美女特效声音() { return at(13); }
std::string AnimationType::美女辅助() { return at(14); }
std::string AnimationType::普通刀光() { return at(15); }
std::string AnimationType::强力刀光() { return at(16); }
std::string AnimationType::上场() { return at(17); }
std::string AnimationType::对位压制() { return at(18); }

}  // namespace tarvek
