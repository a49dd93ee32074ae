/*
 * Checks Data, which keeps one ISubData store per class name and hands every reply to all of them
 * in the order of registration. Adding and typed or named lookup are strict: a null store, a
 * repeated name or an unknown name raises IllegalStateException. Data gives back the very pointers
 * it was given, so the tests own the stores and keep them alive while it is in use.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "orvel/core/implement/Data.h"
#include "orvel/exception/IllegalStateException.h"

using orvel::Data;
using rt::Value;

namespace {
struct StoreA : orvel::ISubData {
  ORVEL_CLASS_NAME("tarvek.data::StoreA")
  std::vector<int> seen;
  void handleData(int code, const Value&) override { seen.push_back(code); }
};
// Inherits the recording from StoreA but has its own name. Registering a StoreA therefore does not
// satisfy a lookup of StoreB, though the two types are related.
struct StoreB : StoreA {
  ORVEL_CLASS_NAME("tarvek.data::StoreB")
};
}  // namespace

TEST(Data, OneStorePerClassAndStrictLookup) {
  StoreA a, a2;
  StoreB b;
  struct Case {
    const char* name;
    std::function<void(Data&)> op;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"second store of a class", [&](Data& d) { d.addSubData(&a2); }, "数据已存在,key=tarvek.data::StoreA"},
      {"null store", [&](Data& d) { d.addSubData(nullptr); }, "值不能为空"},
      {"unregistered class", [&](Data& d) { d.getSubData("tarvek.data::Nothing"); }, "没有此数据,key=tarvek.data::Nothing"},
      {"unregistered typed", [&](Data& d) { d.getSubData<StoreB>(); }, "没有此数据,key=tarvek.data::StoreB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a Data that holds only a, so the outcome does not depend on the order
    // of the cases.
    Data data;
    data.addSubData(&a);
    try {
      c.op(data);
      // A non-fatal failure, so the remaining cases still run.
      ADD_FAILURE() << "did not raise";
    } catch (const orvel::IllegalStateException& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    // The refused operation must leave the first store registered.
    EXPECT_EQ(data.getSubData<StoreA>(), &a);
  }
  Data data;
  data.addSubData(&a);
  data.addSubData(&b);
  EXPECT_EQ(data.getSubData<StoreB>(), &b);
  EXPECT_EQ(data.getSubData(b.qualifiedClassName()), &b);
}

TEST(Data, EveryStoreSeesEveryReply) {
  StoreA a;
  StoreB b;
  Data data;
  data.addSubData(&a);
  data.addSubData(&b);
  for (int code : {201, -2600, 99999}) data.handleData(code, Value::null());
  EXPECT_EQ(a.seen, (std::vector<int>{201, -2600, 99999}));
  EXPECT_EQ(b.seen, a.seen);
}

TEST(Data, StoresSeeAReplyInTheOrderTheyWereRegistered) {
  struct Named : orvel::ISubData {
    const char* name;
    std::vector<std::string>* log;
    Named(const char* n, std::vector<std::string>* l) : name(n), log(l) {}
    // The name belongs to the instance, so eight objects of one C++ type can register under eight
    // keys.
    const char* qualifiedClassName() const override { return name; }
    void handleData(int, const Value&) override { log->push_back(name); }
  };
  // The names are not in alphabetical order, so a container that sorts its keys would give a
  // different log.
  const std::vector<std::string> order = {"tarvek.data::Zeta", "tarvek.data::Alpha", "tarvek.data::Mid",
                                          "tarvek.data::Beta", "tarvek.data::Omega", "tarvek.data::Card",
                                          "tarvek.data::Hero", "tarvek.data::Rune"};
  std::vector<std::string> log;
  std::vector<std::unique_ptr<Named>> stores;
  Data data;
  for (auto& n : order) {
    // The stores are held by pointer because growth of the vector must not move objects that Data
    // points to. Their names point into order, which outlives them.
    stores.push_back(std::make_unique<Named>(n.c_str(), &log));
    data.addSubData(stores.back().get());
  }
  data.handleData(201, Value::null());
  EXPECT_EQ(log, order);
}
