#pragma once

#include <map>
#include <string>

#include "games/puzzles/BlockRows/BlockRowsLayer.h"

/// Game 12, star elimination: rows of four blocks fall onto the table; each wave's question is
/// answered by the one block of every row that carries its label, and a tap on it clears the row.
/// Two to four answer kinds (the round file's "leftName"), ten waves, a guided first wave at
/// every start; the bar's stars give 60, 80 and 100.
class StarsEliminateLayer : public BlockRowsLayer {
public:
    ENGINE_CREATE_FUNC(StarsEliminateLayer)

    void loadInfoStartGame(std::map<std::string, std::string>& stageData) override;
    /// Reads the round file ("list/1_1.plist"); false, with a log line, when it cannot be played.
    bool addList();
    void creatUI();
    void creatNextUI() {}

    int getKindCount() const { return kindCount; }
    int getRowTotal() const { return rowTotal; }

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    StarsEliminateLayer();

    RowBlock* createBlock() const override;
    std::string blockPicture(int kind) const override;
    std::string coverPicture() const override;
    int labelKind(int kind) const override;
    std::string labelPicture(int answerKind) const override;
    int askKind() override;
    int questionIndex(int asked) const override;
    std::string waveVoice(int asked) const override;
    bool waveVoiceAlways() const override { return true; }
    void addProgress() override;
    void tableCleared() override;

private:
    std::string picture(const char* pattern, int number) const;
    std::string boardPicture() const;
    std::string tablePicture() const;

    int kindCount = 2;
    int rowTotal = 0;
};
