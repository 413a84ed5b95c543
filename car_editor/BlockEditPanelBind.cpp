// The edit panel's binding: its controls found in the template, the operations and the selected
// item's fields wired, the palettes built, the scene's layers and camera found.

#include "car_editor/BlockEditPanel.h"

#include "car_editor/BlockDragItem.h"
#include "car_editor/CameraController.h"
#include "car_editor/EditorControls.h"
#include "car_playtest/GridMapManager.h"
#include "car_playtest/TrashManager.h"
#include "car_playtest/rules/CarVocabulary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/math/Color.h"
#include "engine/render/Camera.h"
#include "engine/resources/Templates.h"
#include "engine/text/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"
#include "foundation/notify/NotificationController.h"
#include "shell/level/EditorNotifyConst.h"

#include <optional>
#include <regex>

namespace {

using EditorControls::ControlUnder;
using EditorControls::FindUnder;
using EditorControls::OnClick;
using EditorControls::OnEndEdit;
using EditorControls::SetActive;

// Turns a template object's name into an element type by comparing it with BlockElementTypeName
// for each value from 0 up to Lock. The scan relies on the enumerators having no gaps and on Lock
// being the highest, so a type added after Lock is not found until the loop's bound moves with it.
std::optional<BlockElementType> ElementTypeNamed(std::string_view name)
{
    for (int value = 0; value <= static_cast<int>(BlockElementType::Lock); ++value) {
        if (BlockElementTypeName(static_cast<BlockElementType>(value)) == name) {
            return static_cast<BlockElementType>(value);
        }
    }
    // An unknown name is not an error: BindPalettes skips such an entry, so headings or
    // decorations can sit among the palette's children.
    return std::nullopt;
}

// Same lookup for the piece palette, but over an explicit list instead of a range. A new kind of
// piece has to be added to this list before its palette entry reacts to clicks; BlockType::None is
// left out, so no entry can choose it.
std::optional<BlockType> BlockTypeNamed(std::string_view name)
{
    for (BlockType type : {BlockType::Block, BlockType::Barrier, BlockType::Storage}) {
        if (BlockTypeName(type) == name) {
            return type;
        }
    }
    return std::nullopt;
}

} // namespace

// The order matters at the start: WireOperations subscribes to the buttons that BindControls has
// just found, and BindBlockMenu searches inside the menus found there. BindScene can come last
// because the handlers read the camera and layers only when they run, not when they are wired.
void BlockEditPanel::Bind()
{
    BindControls();
    WireOperations();
    BindBlockMenu();
    BindPalettes();
    BindAiMenu();
    BindScene();
}

// Every control is looked up by its path below the panel's own transform, so these strings must
// match the template's hierarchy exactly. Renaming or moving an object there means changing its
// path here.
void BlockEditPanel::BindControls()
{
    const engine::Transform& self = GetTransform();
    levelIdText = ControlUnder<engine::Label>(self, "LevelIdText");
    infoText = ControlUnder<engine::Label>(self, "InfoText");
    // Shared prefix for the operation menu, joined to each name: "ButtonMap" becomes
    // "Right/OperationMenu/ButtonPanel/ButtonMap". Controls further down that are given without it
    // are looked up directly under the panel.
    const std::string buttons = "Right/OperationMenu/ButtonPanel/";
    createGridBtn = ControlUnder<engine::Button>(self, buttons + "ButtonCreateGrid");
    widthInput = ControlUnder<engine::InputField>(self, buttons + "WidthInputField");
    heightInput = ControlUnder<engine::InputField>(self, buttons + "HeightInputField");
    timeInput = ControlUnder<engine::InputField>(self, buttons + "TimeInputField");
    enterMapBtn = ControlUnder<engine::Button>(self, buttons + "ButtonMap");
    exitMapBtn = ControlUnder<engine::Button>(self, buttons + "ButtonExitMap");
    autoTaskBtn = ControlUnder<engine::Button>(self, buttons + "ButtonCheck");
    autoGenerateBtn = ControlUnder<engine::Button>(self, buttons + "ButtonAutoGenerate");
    swapAllToggle = ControlUnder<engine::Toggle>(self, buttons + "SwapAllToggle");
    blockMenu = engine::Ref<engine::GameObject>(FindUnder(self, "Right/BlockMenu"));
    storageMenu = engine::Ref<engine::GameObject>(FindUnder(self, "Right/StorageMenu"));
    beforeBtn = ControlUnder<engine::Button>(self, "ButtonBefore");
    nextBtn = ControlUnder<engine::Button>(self, "ButtonNext");
    tipsPanel1Btn = ControlUnder<engine::Button>(self, "TipsPanel1");
    tipsPanel2Btn = ControlUnder<engine::Button>(self, "TipsPanel2");
    saveBtn = ControlUnder<engine::Button>(self, "ButtonSave");
    encrptSaveBtn = ControlUnder<engine::Button>(self, "ButtonSaveEncrpt");
    playBtn = ControlUnder<engine::Button>(self, "ButtonPlay");
    closeBtn = ControlUnder<engine::Button>(self, "ButtonClose");
    scaleAddBtn = ControlUnder<engine::Button>(self, "ButtonAllAddScale");
    scaleSubBtn = ControlUnder<engine::Button>(self, "ButtonAllSubScale");
    resetCameraBtn = ControlUnder<engine::Button>(self, "ButtonResetCamera");
}

// The operation menu's buttons and the panel's own: each calls one operation while the panel lives.
void BlockEditPanel::WireOperations()
{
    // The handlers capture this reference by value instead of a raw this, because the buttons may
    // still hold them once the panel is gone; each one tests it before calling in.
    const engine::Ref<BlockEditPanel> panel(this);
    OnClick(createGridBtn, [panel] {
        if (panel) {
            panel->CreateGrid();
        }
    });
    OnClick(enterMapBtn, [panel] {
        if (panel) {
            panel->EnterMap();
        }
    });
    OnClick(exitMapBtn, [panel] {
        if (panel) {
            panel->ExitMap();
        }
    });
    OnClick(autoTaskBtn, [panel] {
        if (panel) {
            panel->GenerateTaskBlocks();
        }
    });
    OnClick(autoGenerateBtn, [panel] {
        if (panel) {
            panel->OnAutoGenerateLevel();
        }
    });
    // Tested here because the subscription below goes straight through the reference. Only changes
    // are mirrored: _bSwapAll keeps its default of false until the toggle first fires.
    if (swapAllToggle) {
        swapAllToggle->OnValueChanged().Subscribe([panel](bool on) {
            if (panel) {
                panel->_bSwapAll = on;
            }
        });
    }
    // Stepping between levels is only announced, not done here. These two handlers capture nothing
    // and leave the loading to whoever receives the notification.
    OnClick(beforeBtn, [] { NotificationController::Instance().SendNotification(EditorNotifyConst::LoadBeforeLevel); });
    OnClick(nextBtn, [] { NotificationController::Instance().SendNotification(EditorNotifyConst::LoadNextLevel); });
    for (const engine::Ref<engine::Button>& tips : {tipsPanel1Btn, tipsPanel2Btn}) {
        // The handler needs a copy of its own: the list in the loop header is gone by the time
        // anyone clicks. Clicking a tips panel hides that panel and leaves the other as it is.
        const engine::Ref<engine::Button> own = tips;
        OnClick(tips, [own] { SetActive(own, false); });
    }
    OnClick(saveBtn, [panel] {
        if (panel) {
            // The argument is SaveInfo's encrypt flag: false writes the record plainly, while the
            // other save button passes true for the enciphered form.
            panel->SaveInfo(false);
        }
    });
    OnClick(encrptSaveBtn, [panel] {
        if (panel) {
            panel->SaveInfo(true);
        }
    });
    OnClick(playBtn, [panel] {
        if (panel) {
            panel->Play();
        }
    });
    OnClick(closeBtn, [panel] {
        if (panel) {
            panel->Close();
        }
    });
    OnClick(scaleAddBtn, [panel] {
        if (panel) {
            panel->ZoomIn();
        }
    });
    OnClick(scaleSubBtn, [panel] {
        if (panel) {
            panel->ZoomOut();
        }
    });
    OnClick(resetCameraBtn, [panel] {
        // The camera controller is tested as well as the panel, since it stays empty when
        // BindScene finds no "GameNode". It is read at click time, which is why wiring this button
        // before BindScene runs is fine.
        if (panel && panel->cameraController) {
            panel->cameraController->ResetCamera();
        }
    });
}

// The selected block's and storage's fields write straight into the selected item.
void BlockEditPanel::BindBlockMenu()
{
    // The handlers below look up _selectedBlockItem when they fire rather than capturing an item,
    // so one wiring serves whichever piece is selected at that moment. With nothing selected, the
    // typed text is dropped.
    const engine::Ref<BlockEditPanel> panel(this);
    if (blockMenu) {
        const engine::Transform& menu = blockMenu->GetTransform();
        numberToggle = ControlUnder<engine::Toggle>(menu, "NumberToggle");
        questionToggle = ControlUnder<engine::Toggle>(menu, "QuestionToggle");
        needStepInput = ControlUnder<engine::InputField>(menu, "NeedStepInputField");
        originStateInput = ControlUnder<engine::InputField>(menu, "BarrierInputField");
        groupInput = ControlUnder<engine::InputField>(menu, "GroupInputField");
    }
    if (storageMenu) {
        listInput = ControlUnder<engine::InputField>(storageMenu->GetTransform(), "ListInputField");
    }
    // One of the two on switches the other off, quietly; neither touches the record.
    if (numberToggle && questionToggle) {
        // Wired only when both toggles exist, because each handler goes through the other toggle
        // without testing it. Switching one off is ignored, so both may be off at once but not
        // both on through a click.
        numberToggle->OnValueChanged().Subscribe([panel](bool on) {
            if (panel && on) {
                panel->questionToggle->SetIsOnWithoutNotify(false);
            }
        });
        questionToggle->OnValueChanged().Subscribe([panel](bool on) {
            if (panel && on) {
                panel->numberToggle->SetIsOnWithoutNotify(false);
            }
        });
    }
    OnEndEdit(needStepInput, [panel](const std::string& text) {
        if (panel && panel->_selectedBlockItem) {
            // Text that does not parse as an integer is written as 0 rather than ignored, so a
            // mistyped entry replaces the old value. The state and group fields below behave the
            // same way.
            panel->_selectedBlockItem->SetNeedStep(CarRules::ParseInt(text).value_or(0), true);
        }
    });
    OnEndEdit(originStateInput, [panel](const std::string& text) {
        if (panel && panel->_selectedBlockItem) {
            panel->_selectedBlockItem->SetOriginState(CarRules::ParseInt(text).value_or(0), true);
        }
    });
    OnEndEdit(groupInput, [panel](const std::string& text) {
        if (panel && panel->_selectedBlockItem) {
            panel->_selectedBlockItem->SetGroupId(CarRules::ParseInt(text).value_or(0), true);
        }
    });
    OnEndEdit(listInput, [panel](const std::string& text) {
        // Accepts one or more numbers joined by single dashes, such as "4" or "3-1-12". Empty
        // text, "3-", "-3" and "3--1" do not match and leave the item's list unchanged. Being
        // static, the pattern is compiled once, at the first edit.
        static const std::regex pattern("^\\d+(-\\d+)*$");
        if (panel && panel->_selectedBlockItem && std::regex_match(text, pattern)) {
            panel->_selectedBlockItem->SetStorageList(text, true);
        }
    });
}

void BlockEditPanel::BindScene()
{
    // The node is searched for in the scene, not under the panel. When it is missing, the layers
    // and cameraController stay empty and an error is logged, but the two managers below are still
    // bound.
    _gameNode = engine::Ref<engine::Transform>(engine::GameObject::FindActive("GameNode") != nullptr
                                                   ? &engine::GameObject::FindActive("GameNode")->GetTransform()
                                                   : nullptr);
    if (_gameNode) {
        _blockLayer = engine::Ref<engine::Transform>(_gameNode->Find("BlockLayer"));
        _trashLayer = engine::Ref<engine::Transform>(_gameNode->Find("TrashLayer"));
        // Reuses a controller already on the node, so binding again does not stack a second one
        // there.
        CameraController& controller = _gameNode->GetGameObject().GetOrAddComponent<CameraController>();
        controller.InitController(engine::Camera::Main(), 20, 20);
        cameraController = engine::Ref<CameraController>(&controller);
    } else {
        engine::Log::Error("BlockEditPanel: the scene has no \"GameNode\"");
    }
    gridMapManager = engine::Ref<GridMapManager>(GridMapManager::Instance());
    trashManager = engine::Ref<TrashManager>(TrashManager::Instance());
}

// Builds the three palettes. Element and piece entries already exist in the template and are
// matched by name, while colour swatches are cloned from a prefab. Run it once per panel: another
// run would clone a second set of swatches and append their markers to colorSeletObjs.
void BlockEditPanel::BindPalettes()
{
    const engine::Ref<BlockEditPanel> panel(this);
    if (engine::GameObject* elements = FindUnder(GetTransform(), "ElementPanel")) {
        for (engine::GameObject* entry : elements->Children()) {
            const std::optional<BlockElementType> type = ElementTypeNamed(entry->Name());
            if (!type) {
                continue;
            }
            engine::GameObject* marker = entry->FindChild("Selected");
            // Stored even when the entry has no "Selected" child, so a reader of selectEleObjects
            // must allow for an empty reference.
            selectEleObjects[*type] = engine::Ref<engine::GameObject>(marker);
            // The input field sits inside the marker, so an entry without a marker has no input
            // either. Such an entry gets no elementInputs record but is still clickable.
            if (engine::GameObject* input = marker != nullptr ? marker->FindChild("InputField") : nullptr) {
                const engine::Ref<engine::InputField> field(input->GetComponent<engine::InputField>());
                elementInputs[*type] = field;
                const BlockElementType value = *type;
                OnEndEdit(field, [panel, value](const std::string& text) {
                    if (panel) {
                        panel->ElementInputEnded(value, text);
                    }
                });
            }
            const BlockElementType value = *type;
            OnClick(engine::Ref<engine::Button>(entry->GetComponent<engine::Button>()), [panel, value] {
                if (panel) {
                    panel->ClickElement(value);
                }
            });
        }
    }
    childColorPanel = engine::Ref<engine::GameObject>(FindUnder(GetTransform(), "ChildColorPanel"));
    engine::GameObject* colorPrefab = childColorPanel ? childColorPanel->FindChild("ColorPrefab") : nullptr;
    if (colorPrefab != nullptr) {
        // The prefab itself lives in the panel, so it is hidden to keep it from showing as an
        // extra swatch. Each clone is switched on explicitly below.
        colorPrefab->SetActive(false);
        // Makes one swatch per colour value from 0 to Black inclusive, in numeric order. A colour
        // numbered above Black would get no swatch.
        for (int value = 0; value <= static_cast<int>(BlockColor::Black); ++value) {
            const BlockColor color = static_cast<BlockColor>(value);
            engine::GameObject* entry = engine::Instantiate(*colorPrefab, childColorPanel.Get());
            if (entry == nullptr) {
                continue;
            }
            entry->SetName(std::string(BlockColorName(color)));
            entry->SetActive(true);
            if (auto* image = entry->GetComponent<engine::Image>()) {
                const auto rgba = BlockGameColorConst::GetColor(color);
                image->SetColor(engine::Color(rgba[0], rgba[1], rgba[2], rgba[3]));
            }
            if (engine::GameObject* text = entry->FindChild("Text")) {
                if (auto* label = text->GetComponent<engine::Label>()) {
                    label->SetText(
                        engine::Format("{0}\n({1})", BlockGameColorConst::GetColorChineseName(color), value));
                }
            }
            engine::GameObject* marker = entry->FindChild("Selected");
            // Added before the null test, so every created swatch has a slot, empty if it lacks a
            // marker. A slot's index equals the colour's value as long as no clone failed: after a
            // skipped clone for value 2, colour 3 would sit at index 2.
            colorSeletObjs.emplace_back(marker);
            if (marker != nullptr) {
                marker->SetActive(false);
            }
            const engine::Ref<engine::GameObject> markerRef(marker);
            OnClick(engine::Ref<engine::Button>(entry->GetComponent<engine::Button>()), [panel, color, markerRef] {
                if (panel) {
                    panel->ClickColor(color, markerRef.Get());
                }
            });
        }
    }
    if (engine::GameObject* types = FindUnder(GetTransform(), "BlocksScroll/Viewport/Content")) {
        for (engine::GameObject* entry : types->Children()) {
            const std::optional<BlockType> type = BlockTypeNamed(entry->Name());
            if (!type) {
                continue;
            }
            // Unlike the colour markers, this one is kept only by its click handler, which hands
            // it to ClickBlockType; it is null when the entry has no "Selected" child.
            const engine::Ref<engine::GameObject> marker(entry->FindChild("Selected"));
            const BlockType value = *type;
            OnClick(engine::Ref<engine::Button>(entry->GetComponent<engine::Button>()), [panel, value, marker] {
                if (panel) {
                    panel->ClickBlockType(value, marker.Get());
                }
            });
        }
    }
}
