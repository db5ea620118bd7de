VOL Русские слова (English - Russian)
001 catкошка
002 dogсобака
003 houseдом
004 waterвода
005 breadхлеб
006 bookкнига
007 hedgehogёж
008 beetleжук