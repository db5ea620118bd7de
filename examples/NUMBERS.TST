VOL German numbers
001 oneeins
002 twozwei
003 threedrei
004 fourvier
005 fivefnf
006 sixsechs
007 sevensieben
008 eightacht
009 nineneun
00A tenzehn
00B elevenelf
00C twelvezw”lf