-- The movement rows as the movement screen writes them: each address with
-- its own type's mask, no prefix at the destination.
UPDATE tbMovimentacao SET Destino = '01.01.02.01'
 WHERE Destino = 'Endereço nº: 01.01.02.01' AND cdEnderecoDestino = 13;
UPDATE tbMovimentacao SET Destino = 'A.01.01.01'
 WHERE Destino = 'Endereço nº: A.01.01.01' AND cdEnderecoDestino = 1;
