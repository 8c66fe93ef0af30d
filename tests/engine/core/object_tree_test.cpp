// Copies and searches of object trees: Instantiate's deep copy with its references, and Find by path.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/callback_list.h"
#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/method_visitor.h"
#include "engine/core/runtime.h"

namespace {

// Holds one field of each kind of reference a copy has to deal with: to a component, an object, a
// transform, a list of components and a callback's target. The tests fill them with targets inside
// and outside the tree and look at where the copy's fields point.
class Node : public Engine::Behaviour {
public:
    std::string label;
    Engine::Ref<Node> peer;
    Engine::Ref<Engine::GameObject> object;
    Engine::Ref<Engine::Transform> anchor;
    std::vector<Engine::Ref<Node>> nodes;
    Engine::CallbackList<int> onValue;
    int received = 0;
    // What label held at the moment of waking. Make names a node only after AddComponent has run
    // Awake, so this stays empty on originals; a copy that shows a name here had its fields filled
    // in before it woke.
    std::string labelAtAwake;

    // The visited fields are the ones a copy takes over. received and labelAtAwake are left out,
    // so they tell what happened to the copy itself.
    void Fields(Engine::FieldVisitor& v) override {
        v("label", label);
        v("peer", peer);
        v("object", object);
        v("anchor", anchor);
        v("nodes", nodes);
        v("onValue", onValue);
    }
    void Methods(Engine::MethodVisitor& m) override { m("Receive", [this](int x) { received += x; }); }
    void Awake() override { labelAtAwake = label; }
};

struct ObjectTree : ::testing::Test {
    Engine::Runtime rt;
    ObjectTree() { rt.registry().Add<Node>("Node"); }
    Node* Make(const std::string& name, Engine::Transform* parent = nullptr) {
        auto* n = Engine::GameObject::Create(name, parent)->AddComponent<Node>();
        n->label = name;
        return n;
    }
};

TEST_F(ObjectTree, InstantiatePointsInternalReferencesAtTheCopyAndKeepsOutsideOnes) {
    // Root / Kid (two Nodes) / Grand (inactive, its Node disabled); Outside is not part of the tree.
    Node* root = Make("Root");
    Node* kid = Make("Kid", &root->transform());
    // A second component of the same type on one object, so that a reference matched by type alone
    // would end at the wrong one.
    Node* kidSecond = kid->gameObject().AddComponent<Node>();
    kidSecond->label = "KidSecond";
    Node* grand = Make("Grand", &kid->transform());
    Node* outside = Make("Outside");
    grand->SetEnabled(false);
    grand->gameObject().SetActive(false);
    root->peer = kidSecond;  // the second Node of its object, not the first
    root->object = &grand->gameObject();
    root->anchor = &kid->transform();
    // One target inside the tree, one outside and one empty, since each entry of a list has to be
    // handled by itself and an empty one must keep its place.
    root->nodes = {kid, outside, nullptr};
    // The argument is left at its default, which passes on the value given to Invoke: the 3 below
    // arrives as 3.
    root->onValue.AddPersistentCall({&grand->gameObject(), "Node", "Receive", {}});
    kid->peer = outside;
    kid->transform().SetLocalPosition({1, 2, 3});

    Engine::GameObject* copy = Engine::Instantiate(root->gameObject());
    auto* cRoot = copy->GetComponent<Node>();
    Engine::Transform* cKidT = copy->transform().Find("Kid");
    // A search from a transform also finds inactive children, which GameObject::Find does not.
    Engine::Transform* cGrandT = copy->transform().Find("Kid/Grand");
    // Checked together before the lines below go through these pointers.
    ASSERT_TRUE(cRoot && cKidT && cGrandT);
    auto cKids = cKidT->gameObject().GetComponents<Node>();
    ASSERT_EQ(cKids.size(), 2u);
    auto* cGrand = cGrandT->gameObject().GetComponent<Node>();

    EXPECT_EQ(cRoot->labelAtAwake, "Root");  // field values are in place when the copy wakes
    EXPECT_EQ(cKids[1]->label, "KidSecond");
    EXPECT_EQ(cKidT->localPosition(), glm::vec3(1, 2, 3));
    EXPECT_FALSE(cGrandT->gameObject().activeSelf());
    EXPECT_FALSE(cGrand->enabled());

    // The second Node of Kid became the second Node of the copied Kid: position among components
    // of the same type is kept.
    EXPECT_EQ(cRoot->peer.Get(), cKids[1]);
    EXPECT_EQ(cRoot->object.Get(), &cGrandT->gameObject());
    EXPECT_EQ(cRoot->anchor.Get(), cKidT);
    ASSERT_EQ(cRoot->nodes.size(), 3u);
    EXPECT_EQ(cRoot->nodes[0].Get(), cKids[0]);
    EXPECT_EQ(cRoot->nodes[1].Get(), outside);
    EXPECT_FALSE(cRoot->nodes[2]);
    EXPECT_EQ(cKids[0]->peer.Get(), outside);

    cRoot->onValue.Invoke(3);  // the bound call reaches the copy's Grand, not the original's
    // The copied Grand is inactive and its Node disabled, yet the bound method runs. Neither state
    // blocks a callback.
    EXPECT_EQ(cGrand->received, 3);
    EXPECT_EQ(grand->received, 0);
}

TEST_F(ObjectTree, ComponentQueriesOverTheTreeSkipInactiveObjectsUnlessAsked) {
    // Never given to the registry: adding and finding a component by its C++ type works without a
    // registered name.
    struct Marker : Engine::Behaviour {};
    Node* root = Make("Root");
    Node* kid = Make("Kid", &root->transform());
    Node* hidden = Make("Hidden", &kid->transform());
    hidden->gameObject().SetActive(false);
    auto* marker = hidden->gameObject().AddComponent<Marker>();
    kid->SetEnabled(false);  // a disabled behaviour is still found: only inactive objects are skipped

    EXPECT_EQ(root->GetComponentInChildren<Node>(), root);  // itself first
    // Parents come before their children in the result, and the comparison depends on that order.
    EXPECT_EQ(root->gameObject().GetComponentsInChildren<Node>(), (std::vector<Node*>{root, kid}));
    EXPECT_EQ(root->gameObject().GetComponentsInChildren<Node>(true), (std::vector<Node*>{root, kid, hidden}));
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(true), marker);
    // The upward search begins at the component's own object, and finds the Node there although
    // that object is inactive.
    EXPECT_EQ(marker->GetComponentInParent<Node>(), hidden);
    EXPECT_EQ(Engine::FindObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(Engine::FindObjectOfType<Marker>(true), marker);
    EXPECT_EQ(Engine::FindObjectsOfType<Node>().size(), 2u);

    // Destroys the component only. Its object stays, and as no frame has been stepped, root can
    // still be used on the next line.
    Engine::Destroy(root);  // a component on its way out is no longer found
    EXPECT_EQ(root->gameObject().GetComponent<Node>(), nullptr);
    // Only kid is left: root's Node is marked for destruction and hidden's object is inactive.
    EXPECT_EQ(Engine::FindObjectsOfType<Node>().size(), 1u);
}

TEST_F(ObjectTree, FindByNameOrPathSeesActiveObjectsOnly) {
    Node* a = Make("A");
    Node* b = Make("B", &a->transform());
    Node* c = Make("C", &b->transform());
    Make("Hidden", &b->transform())->gameObject().SetActive(false);
    // Has no child C. That makes "/B/C" fail, while "B/C" is found through the B under A.
    Make("B");  // a second root of the same name as the child
    struct Case {
        const char* query;
        Engine::GameObject* expected;
    };
    // A leading slash ties the first name to a root. Without it the path may start at any level,
    // but every step must be a direct child, so "A/C" finds nothing although C is below A.
    const Case cases[] = {
        {"A", &a->gameObject()},          {"A/B", &b->gameObject()},  {"A/B/C", &c->gameObject()},
        {"/A", &a->gameObject()},         {"C", &c->gameObject()},    {"A/C", nullptr},
        {"A/B/Hidden", nullptr},          {"Hidden", nullptr},        {"/B/C", nullptr},
        {"B/C", &c->gameObject()},  // a relative path may start below a root
        {"/A/B", &b->gameObject()},       {"Nobody", nullptr},
    };
    for (const Case& k : cases) EXPECT_EQ(Engine::GameObject::Find(k.query), k.expected) << k.query;
    // C itself stays switched on, but an inactive parent hides it from the search by path and by
    // name alike.
    b->gameObject().SetActive(false);
    EXPECT_EQ(Engine::GameObject::Find("A/B/C"), nullptr);
    EXPECT_EQ(Engine::GameObject::Find("C"), nullptr);
}

// What watches the tree (the UI's layout) skips its checks while the count of tree changes stands
// still: every change of what hangs where, or of what is shown, moves it, and nothing else does.
TEST_F(ObjectTree, EveryChangeOfTheTreesMakeupIsCounted) {
    Node* a = Make("A");
    Node* b = Make("B");
    Node* child = Make("Child", &a->transform());
    Node* second = Make("Second", &a->transform());
    struct Case {
        const char* change;
        std::function<void()> make;
        bool counted;
    };
    // The rows build on each other: hiding the child again tests nothing unless the row before has
    // hidden it, and the idle frame must come after the one that takes the destroyed object away.
    // A destroyed child counts twice, once when marked and once when removed. A new root does not
    // count, as it hangs under nothing.
    const Case cases[] = {
        {"a child made under a parent", [&] { Make("New", &b->transform()); }, true},
        {"a child hidden", [&] { child->gameObject().SetActive(false); }, true},
        {"a hidden child hidden again", [&] { child->gameObject().SetActive(false); }, false},
        {"a hidden child shown", [&] { child->gameObject().SetActive(true); }, true},
        {"children re-ordered", [&] { second->transform().SetAsFirstSibling(); }, true},
        {"a child moved to another parent", [&] { child->transform().SetParent(&b->transform()); }, true},
        {"a child made a root", [&] { child->transform().SetParent(nullptr); }, true},
        {"an object marked for destruction", [&] { Engine::Destroy(&second->gameObject()); }, true},
        {"the destroyed object taken away at the frame's end", [&] { rt.Step(0.02f); }, true},
        {"a frame with nothing made, moved or shown", [&] { rt.Step(0.02f); }, false},
        {"an object moved", [&] { b->transform().SetPosition({1, 2, 3}); }, false},
        {"a component added", [&] { b->gameObject().AddComponent<Node>(); }, false},
        {"a root made", [&] { Make("Root"); }, false},
        {"an object destroyed at once", [&] { Engine::DestroyImmediate(&b->gameObject()); }, true},
    };
    for (const Case& c : cases) {
        const unsigned long long before = Engine::GameObject::TreeChanges();
        c.make();
        // Only whether the number moved is checked, not by how much, so a change may be counted
        // more than once.
        EXPECT_EQ(Engine::GameObject::TreeChanges() != before, c.counted) << c.change;
    }
}

}  // namespace
