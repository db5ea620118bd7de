VOL French words (English - French)
001 summer‚t‚
002 brotherfrŠre
003 school‚cole
004 boygar‡on
005 forestforˆt
006 hotelh“tel
007 keycl‚
008 ChristmasNo‰l
009 there (place)l…
00A tastego–t
00B windowfenˆtre
00C heartcoeur