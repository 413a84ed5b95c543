// Keys on the picture: the flight to the head lock of their colour or to the HUD's row, the row's icons
// and their slide, the release to an opening lock, keys whose lock is gone, the row made when the HUD
// has none, and the key icon drawn at run time.

#include "ant_logic/game/ViewCommand.h"
#include "ant_view/box/LockItemView.h"
#include "ant_view/game/CoordMapper.h"
#include "ant_view/game/ViewCommandExecutor.h"
#include "ant_view/infrastructure/AntObjectPool.h"
#include "ant_view/infrastructure/TemplateAntViewFactory.h"
#include "ant_view/pixel/AntFieldView.h"
#include "ant_view/pixel/AntKeyClusterView.h"
#include "ant_view/pixel/AntKeySpriteCache.h"
#include "ant_view/pixel/KeyIconStagingArea.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/resources/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SceneTextLabel.h"
#include "tests/ant_view/support/AntSceneFixture.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace ant_view_test {
namespace {

// The pairs are (id, colour), but the config takes the colour first, hence the swapped order. Each
// key gets one cell of its own in row 0, moving one column on per key, so no two keys share a
// cell.
RecordList<KeyClusterConfig> Keys(std::vector<std::pair<int, int>> idAndColour)
{
    RecordList<KeyClusterConfig> list(std::in_place);
    int c = 0;
    for (const auto& [id, colour] : idAndColour) {
        list->emplace_back(KeyClusterConfig{colour, id, PixelRefList(std::vector<PixelRef>{{0, c++}}), {}});
    }
    return list;
}

// A field of its own on the scene's camera, its HUD an overlay canvas, and locks standing where columns
// would hold them.
class KeyClusterTest : public AntSceneTest {
protected:
    // Doesn't make the field. A test calls Start for that; those that bring their own level or
    // only use the icon cache leave it null.
    KeyClusterTest()
        : factory("AntScene/Prefabs/Ant", "AntScene/Prefabs/PixelPoint", "AntScene/Prefabs/AntBox", "", &pool),
          mapper(engine::Vector3(0, 7.5f, 0), 1.0f, 6, 6)
    {}
    // The field is null in tests that never called Start. Where it exists it is cleaned up before
    // the pool it works with is disposed.
    ~KeyClusterTest() override
    {
        if (field != nullptr) {
            field->Cleanup();
        }
        pool.Dispose();
    }

    // Builds the HUD and the field for a test. The scene is loaded first because Init is given its
    // main camera. With authoredRow the container lies one level down, under a group, so finding
    // it takes a search below the HUD's direct children. Without it the row has to be made when
    // first needed.
    void Start(bool authoredRow)
    {
        LoadScene();
        engine::RectTransform& canvas = engine::RectTransform::CreateObject("KeyTestCanvas");
        canvas.GetGameObject().AddComponent<engine::Canvas>().SetRenderMode(engine::RenderMode::ScreenSpaceOverlay);
        hud = &engine::RectTransform::CreateObject("Hud", &canvas.GetGameObject());
        if (authoredRow) {
            engine::RectTransform& group = engine::RectTransform::CreateObject("TopLeft", &hud->GetGameObject());
            engine::RectTransform::CreateObject(KeyIconStagingArea::ContainerName, &group.GetGameObject());
        }
        field = &engine::GameObject::Create("KeyField").AddComponent<AntFieldView>();
        field->Init(&mapper, &factory, engine::Camera::Main(), hud);
        // Keys 1, 2 and 3 share colour 5 and key 4 has colour 2, so a test can have several keys
        // competing for one lock and one that doesn't fit.
        field->SpawnKeyClusters(Keys({{1, 5}, {2, 5}, {3, 5}, {4, 2}}));
    }
    // Places a lock that wants keyCount keys; the 5 matches the colour of keys 1 to 3. The
    // reference is good only until the lock's object is destroyed.
    LockItemView& Lock(int keyCount, const engine::Vector3& at)
    {
        engine::GameObject* object =
            engine::Instantiate("AntScene/Prefabs/AntLockNumber", at, engine::Quaternion::Identity(), nullptr);
        LockItemView& lock = object->AddComponent<LockItemView>();
        lock.Setup(1, 5, keyCount, at);
        return lock;
    }
    KeyIconStagingArea& Row() const { return *field->KeyStaging(); }
    // The index counts from the left and must be below the number of staged keys.
    engine::Vector2 IconAt(std::size_t i) const { return Row().Staged()[i]->Rect->AnchoredPosition(); }
    // Counts keys on the picture as well as those in flight, since both sit below the field.
    // Inactive ones are included, while objects already marked for destruction are left out
    // because they can still be found until they are really removed.
    std::vector<AntKeyClusterView*> LiveKeys() const
    {
        std::vector<AntKeyClusterView*> keys;
        for (AntKeyClusterView* key : field->GetGameObject().GetComponentsInChildren<AntKeyClusterView>(true)) {
            if (!key->GetGameObject().IsDestroying()) {
                keys.push_back(key);
            }
        }
        return keys;
    }

    AntObjectPool pool;
    TemplateAntViewFactory factory;
    CoordMapper mapper;
    AntFieldView* field = nullptr;
    engine::RectTransform* hud = nullptr;
};

TEST_F(KeyClusterTest, KeyFliesToItsLockElseToTheRowWhoseIconPopsUpWhenItLands)
{
    Start(true);
    ASSERT_EQ(LiveKeys().size(), 4u);
    LockItemView& lock = Lock(3, engine::Vector3(2, -8, 0));
    AntKeyClusterView* first = field->KeyCluster(1);
    ASSERT_NE(first, nullptr);
    // The key leaves the field's lookup at once but its object goes on flying, which is why the
    // pointer was fetched beforehand.
    field->PickupKeyCluster(1, &lock);
    EXPECT_EQ(field->KeyCluster(1), nullptr) << "no longer on the picture";
    driver->StepSeconds(0.3f);
    EXPECT_NE(first->GetTransform().Position(), lock.GetTransform().Position());
    driver->StepSeconds(0.2f);
    // 0.5 s after the pickup the key has arrived and the lock's need has dropped from 3 to 2. The
    // number changes on arrival and not at the pickup.
    EXPECT_EQ(lock.Number()->Text(), "2");

    AntKeyClusterView* other = field->KeyCluster(4);
    field->PickupKeyCluster(4, nullptr);
    // The place in the row is taken at the pickup, before the key gets there, so further keys can
    // line up behind it.
    ASSERT_EQ(Row().Staged().size(), 1u);
    EXPECT_FALSE(Row().OwnsContainer()) << "the HUD's own row";
    EXPECT_EQ(Row().Container()->GetGameObject().Name(), "key-staging-area");
    engine::RectTransform& icon = *Row().Staged()[0]->Rect;
    EXPECT_EQ(icon.AnchoredPosition(), engine::Vector2(25, -50));
    EXPECT_EQ(icon.SizeDelta(), engine::Vector2(50, 50));
    driver->StepSeconds(0.4f);
    EXPECT_EQ(icon.LocalScale().x, 0.0f) << "hidden while the key flies";
    EXPECT_FALSE(other->GetGameObject().IsDestroying());
    driver->StepSeconds(0.1f);
    // Four keys were spawned; key 1 went into the lock and key 4 into the row, which leaves two.
    EXPECT_TRUE(LiveKeys().size() == 2u) << "the key object went at the landing";
    driver->StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(icon.LocalScale().x, 1.0f);
}

TEST_F(KeyClusterTest, ReleaseTakesOnlyTheKeysStillNeededAndTheRestSlideLeft)
{
    Start(true);
    // Key 4, of the other colour, is picked up second so that it stands between keys of colour 5.
    // The release must then pick by colour and can't just take the first two.
    for (int id : {1, 4, 2, 3}) {
        field->PickupKeyCluster(id, nullptr);
    }
    // Enough for the flight, 0.5 s, and for the icon to pop up, 0.2 s.
    driver->StepSeconds(0.7f);
    ASSERT_EQ(Row().Staged().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        // Places are 25 apart, giving 25, 50, 75 and 100.
        EXPECT_EQ(IconAt(i), engine::Vector2(25.0f * static_cast<float>(i + 1), -50)) << i;
    }
    // Entries 0 and 2 are keys 1 and 2, the ones the lock will take. Their positions are read now
    // because a released entry leaves the row.
    const engine::Vector3 firstIcon = Row().Staged()[0]->WorldPos;
    const engine::Vector3 secondIcon = Row().Staged()[2]->WorldPos;

    // A lock needing 3 with 1 key already on its way takes 2 of the three waiting keys of its colour.
    LockItemView& lock = Lock(3, engine::Vector3(2, -8, 0));
    lock.NotifyKeyInbound();
    ASSERT_EQ(lock.KeysOutstanding(), 2);
    field->ReleaseStagedKeysForLock(5, &lock);
    // The row was 1, 4, 2, 3. Keys 1 and 2 go in row order and the rest keep theirs, leaving 4, 3.
    ASSERT_EQ(Row().Staged().size(), 2u);
    EXPECT_EQ(Row().Staged()[0]->KeyId, 4);
    EXPECT_EQ(Row().Staged()[1]->KeyId, 3);
    // One key announced before and two released make 3. Counting them on release stops a second
    // release from sending more keys than the lock needs.
    EXPECT_EQ(lock.Inbound(), 3);
    const std::vector<AntKeyClusterView*> flying = LiveKeys();
    // A key's object was removed when it landed in the row, so these two were made anew for the
    // flight to the lock.
    ASSERT_EQ(flying.size(), 2u);
    EXPECT_EQ(flying[0]->GetTransform().Position(), firstIcon) << "released keys start at their icons";
    EXPECT_EQ(flying[1]->GetTransform().Position(), secondIcon);

    // Key 4 is on its way from 50 to 25, so halfway through the slide it must lie strictly between
    // them.
    driver->StepSeconds(0.07f);
    EXPECT_GT(IconAt(0).x, 25.0f);
    EXPECT_LT(IconAt(0).x, 50.0f);
    EXPECT_NE(flying[0]->GetTransform().Position(), firstIcon);
    EXPECT_EQ(flying[1]->GetTransform().Position(), secondIcon) << "the second leaves 0.15 s later";
    // 0.17 s after the release the slide is over and the second key, which waits 0.15 s, has left.
    driver->StepSeconds(0.1f);
    EXPECT_EQ(IconAt(0), engine::Vector2(25, -50));
    EXPECT_EQ(IconAt(1), engine::Vector2(50, -50));
    EXPECT_NE(flying[1]->GetTransform().Position(), secondIcon);
    driver->StepSeconds(0.5f);
    // The lock wanted 3 and the two released keys have arrived. The key that was only announced
    // never lands here, so 1 is left.
    EXPECT_EQ(lock.Number()->Text(), "1");
}

TEST_F(KeyClusterTest, KeyWhoseLockIsGoneVanishesAndWithoutAHudAKeyVanishesInPlace)
{
    Start(true);
    LockItemView& lock = Lock(2, engine::Vector3(2, -8, 0));
    AntKeyClusterView* key = field->KeyCluster(1);
    field->PickupKeyCluster(1, &lock);
    // The lock goes while the key is in the air. The key must not rely on its target still being
    // there when it arrives; it finishes by shrinking away.
    engine::Destroy(lock.GetGameObject());
    driver->StepSeconds(0.6f);
    EXPECT_LT(key->GetTransform().LocalScale().x, 1.0f) << "scaling away";
    driver->StepSeconds(0.15f);
    EXPECT_EQ(LiveKeys().size(), 3u);

    // The same field starts over without a HUD, as for a new level. Keys 2, 3 and 4 of the old one
    // are still on the picture and have to go with this call.
    field->Init(&mapper, &factory, engine::Camera::Main(), nullptr);
    field->SpawnKeyClusters(Keys({{7, 5}}));
    // With neither a lock nor a row to fly to, the key isn't staged, since no icon could ever
    // stand for it.
    field->PickupKeyCluster(7, nullptr);
    EXPECT_EQ(Row().Staged().size(), 0u);
    driver->StepSeconds(0.25f);
    EXPECT_EQ(field->KeyCluster(7), nullptr);
    EXPECT_TRUE(LiveKeys().empty()) << "the new level's key vanished, the old level's keys went with Init";
}

TEST_F(KeyClusterTest, HudWithoutTheRowGetsOneTopLeftThatGoesWithReset)
{
    Start(false);
    LogLines log;
    engine::RectTransform* made = Row().EnsureContainer();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(log.Count("[Ant] GameUIPanel 预制体未预摆 key-staging-area "
                        "节点,已运行时兜底创建(建议在预制体中预摆以便编辑器摆位)"),
              1);
    EXPECT_TRUE(Row().OwnsContainer());
    EXPECT_EQ(made->GetGameObject().GetTransform().Parent(), hud);
    // Both anchors and the pivot are the top left corner, so the position (20, -20) below means 20
    // to the right and 20 down from there.
    EXPECT_EQ(made->AnchorMin(), engine::Vector2(0, 1));
    EXPECT_EQ(made->AnchorMax(), engine::Vector2(0, 1));
    EXPECT_EQ(made->Pivot(), engine::Vector2(0, 1));
    EXPECT_EQ(made->AnchoredPosition(), engine::Vector2(20, -20));
    EXPECT_EQ(made->SizeDelta(), engine::Vector2(500, 100));
    // Puts a key into the row so that Reset has an entry to clear besides the container.
    field->PickupKeyCluster(1, nullptr);
    Row().Reset();
    // Reset destroys the container because the row made it itself. One that came with the HUD is
    // only let go, as the end of this test shows.
    EXPECT_TRUE(made->GetGameObject().IsDestroying());
    EXPECT_TRUE(Row().Staged().empty());

    // No frame has run since Reset, so the old container is merely marked for destruction. The
    // search must return the new one, even though it is inactive, and must not make a third.
    engine::RectTransform& own =
        engine::RectTransform::CreateObject(KeyIconStagingArea::ContainerName, &hud->GetGameObject());
    own.GetGameObject().SetActive(false);
    EXPECT_EQ(Row().EnsureContainer(), &own);
    EXPECT_EQ(log.Count("[Ant] key-staging-area 容器当前未激活,待机 icon 将不可见(检查 GameUIPanel 层级显隐)"), 1);
    Row().Reset();
    EXPECT_FALSE(own.GetGameObject().IsDestroying()) << "the HUD's own row stays";
}

TEST_F(KeyClusterTest, NegativeColourPickupFliesWithoutATargetLock)
{
    LoadScene();
    std::ifstream file(std::string(ANT_TEST_FIXTURES_DIR) + "/fixtures/Configs/Ant/9255.json");
    std::stringstream text;
    text << file.rdbuf();
    LoadLevel(ReadLevel(text.str()));
    StepFrames(40);
    // The head of column 1 is a lock, so there is a real candidate on screen. A key wrongly sent
    // to it would show up in its inbound count.
    const BoxAreaView::ItemList* list = Area().TryGetColumnList(1);
    ASSERT_NE(list, nullptr);
    auto* lock = dynamic_cast<LockItemView*>(list->front().Get());
    ASSERT_NE(lock, nullptr);
    ViewCommandExecutor executor(node->AntField(), nullptr, &Area());
    ViewCommand pickup = ViewCommand::Of(ViewCommand::Type::KeyClusterPickup);
    pickup.KeyId = 1;
    // A negative colour belongs to no lock. The pickup still has to be carried out, only without a
    // target.
    pickup.Color = -1;
    executor.ExecuteAll({pickup});
    EXPECT_EQ(lock->Inbound(), 0);
    EXPECT_EQ(node->AntField()->KeyCluster(1), nullptr) << "picked up all the same";
}

TEST_F(KeyClusterTest, BakeDrawsTheKeyOnAClearGroundAndLeavesTheScreenAsItWas)
{
    LoadScene();
    driver->Step(1);
    const engine::Frame before = driver->Render();
    // A small target is made active beforehand so the test can see whether the bake puts back what
    // was active or simply switches to the screen.
    const auto previous = engine::RenderTexture::GetTemporary(16, 16);
    engine::RenderTexture::SetActive(previous);
    const std::size_t roots = driver->App().RootObjects().size();

    const std::shared_ptr<const engine::Sprite> sprite = AntKeySpriteCache::BakeRuntime(5);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(engine::RenderTexture::Active(), previous) << "the previous target is active again";
    // The target is switched off before it is released, so that no released texture stays active.
    engine::RenderTexture::SetActive(nullptr);
    engine::RenderTexture::ReleaseTemporary(previous);
    EXPECT_EQ(sprite->rect.width, 256.0f);
    EXPECT_EQ(sprite->rect.height, 256.0f);
    EXPECT_EQ(sprite->pivot, engine::Vector2(0.5f, 0.5f));
    EXPECT_EQ(sprite->pixelsPerUnit, 100.0f);
    const auto* texture = dynamic_cast<const engine::Texture2D*>(sprite->texture.get());
    ASSERT_NE(texture, nullptr);
    // The limits start out inverted. If no pixel counts, maxX stays -1 and the assertion after the
    // loop stops the test before the sums are used.
    int minX = 256, maxX = -1, minY = 256, maxY = -1;
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            // Only pixels more than half opaque count, so soft edges don't widen the measured box.
            if (texture->GetPixel(x, y).a <= 0.5f) {
                continue;
            }
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    ASSERT_GE(maxX, 0) << "the key is drawn";
    // Columns run from 0 to 255, so a centred key has minX + maxX = 255, for example 40 and 215. A
    // difference of 4 in the sum is 2 pixels off centre.
    EXPECT_LE(std::abs((minX + maxX) - 255), 4) << "centred across";
    EXPECT_LE(std::abs((minY + maxY) - 255), 4) << "centred up and down";
    EXPECT_GT(minX, 0);
    EXPECT_GT(minY, 0);
    EXPECT_LT(maxX, 255);
    EXPECT_LT(maxY, 255);
    EXPECT_GT(std::max(maxX - minX, maxY - minY) + 1, 128) << "the key fills more than half the picture";
    for (const auto& [x, y] : {std::pair{0, 0}, {255, 0}, {0, 255}, {255, 255}}) {
        EXPECT_EQ(texture->GetPixel(x, y).a, 0.0f) << x << "," << y;
    }

    // Destroyed objects are removed as the frame runs, so one frame has to pass before the roots
    // are counted.
    driver->Step(1);
    EXPECT_EQ(driver->App().RootObjects().size(), roots) << "no camera or key left behind";
    EXPECT_EQ(driver->Find("AntKeySpriteBakeCam"), nullptr);
    const engine::Frame after = driver->Render();
    EXPECT_EQ(after.Pixels(), before.Pixels()) << "the screen's frame is unchanged";
}

TEST_F(KeyClusterTest, IconsAreLookedUpOncePerColourAndAFailedBakeIsNeverRetried)
{
    LoadScene();
    // The cache is shared by the whole process; without clearing it, an icon from an earlier test
    // would suppress the message counted below.
    AntKeySpriteCache::Clear();
    LogLines log;
    const auto first = AntKeySpriteCache::Get(6);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(AntKeySpriteCache::Get(6), first);
    EXPECT_EQ(log.CountContaining("Key_6 无烘焙 2D 图"), 1);
    EXPECT_EQ(AntKeySpriteCache::Get(99), nullptr);
    EXPECT_EQ(AntKeySpriteCache::Get(99), nullptr);
    // Two requests give one message, because the failure itself is stored as a null icon. Contains
    // therefore answers true for a colour that has no picture.
    EXPECT_EQ(log.Count("[Ant] 钥匙 icon 烘焙失败(不重试):prefab=True, Key_99 材质=False"), 1);
    EXPECT_TRUE(AntKeySpriteCache::Contains(99));
    // Leaves neither the icon nor the stored failure to the tests that follow.
    AntKeySpriteCache::Clear();
}

} // namespace
} // namespace ant_view_test
